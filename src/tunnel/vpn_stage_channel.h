#pragma once

#include "vpn_stage.h"

#include <QObject>

// A broadcast channel of stages: each stage reaches every listener connected at that moment
// and is dropped when there is none.
class VpnStageChannel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void add(VpnStage stage) { Q_EMIT stageAdded(stage); }

Q_SIGNALS:
    void stageAdded(VpnStage stage);
};
