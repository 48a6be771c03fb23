/*
 * Turns the window size into scale factors against the design canvas, and emits changed only when
 * the size really differs.
 */
#include "design_scale.h"

#include <algorithm>

DesignScale::DesignScale(QObject *parent)
    : QObject(parent)
{ }

void DesignScale::setSize(QSizeF size)
{
    if (size == _size)
        return;
    _size = size;
    Q_EMIT changed();
}

double DesignScale::widthFactor() const
{
    return _size.width() / canvas.width();
}

double DesignScale::heightFactor() const
{
    // Example: a 360 x 500 window counts as 700 high, which gives 700 / 690 ≈ 1.014.
    return std::max(_size.height(), minimumHeight) / canvas.height();
}

double DesignScale::radiusFactor() const
{
    return std::min(widthFactor(), heightFactor());
}

double DesignScale::fontFactor() const
{
    return widthFactor();
}
