#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// Scales the 360 x 690 design canvas to the window. Heights below 700 count as 700, so a short
// window never squashes the layout; font sizes follow the width.
class DesignScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The window's logical size; the root keeps it current.
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY changed)
    /// Logical pixels per width unit.
    Q_PROPERTY(double widthFactor READ widthFactor NOTIFY changed)
    /// Logical pixels per height unit.
    Q_PROPERTY(double heightFactor READ heightFactor NOTIFY changed)
    /// Logical pixels per radius unit: the smaller of the width and height factors.
    Q_PROPERTY(double radiusFactor READ radiusFactor NOTIFY changed)
    /// Logical pixels per font unit.
    Q_PROPERTY(double fontFactor READ fontFactor NOTIFY changed)

public:
    static constexpr QSizeF canvas {360, 690};
    static constexpr double minimumHeight = 700;

    explicit DesignScale(QObject *parent = nullptr);

    QSizeF size() const { return _size; }
    void setSize(QSizeF size);

    double widthFactor() const;
    double heightFactor() const;
    double radiusFactor() const;
    double fontFactor() const;

Q_SIGNALS:
    void changed();

private:
    QSizeF _size = canvas;
};
