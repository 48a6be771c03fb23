#pragma once

#include <QObject>
#include <QVariantList>

// The catalogue as the screens see it.
class QmlServerCatalogue : public QObject
{
    Q_OBJECT
    /// The 28 server records, in catalogue order.
    Q_PROPERTY(QVariantList servers READ servers CONSTANT)

public:
    using QObject::QObject;

    QVariantList servers() const;
};
