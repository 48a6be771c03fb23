/*
 * Produces random UUID texts through QUuid, without the surrounding braces.
 */
#include "uuid_source.h"

#include <QUuid>

QString UuidSource::v4() const
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
