#include "configuration_checks.h"

#include "core/errors.h"

#include <QRegularExpression>
#include <QStringList>

void requirePlainInterfaceName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_=+.-]{1,15}$"));
    if (!plain.match(name).hasMatch() || name == u"." || name == u"..")
        throw FormatError(QStringLiteral("not a plain interface name: \"%1\"").arg(name));
}

void refuseHookLines(const QString &config)
{
    static const QStringList hooks {QStringLiteral("PreUp"), QStringLiteral("PostUp"),
        QStringLiteral("PreDown"), QStringLiteral("PostDown")};
    // wg-quick reads a key as the text before the first "=", with comments cut off and blanks
    // trimmed, in any letter case. Splitting at carriage returns too only refuses more.
    const QStringList lines = config.split(QRegularExpression(QStringLiteral("[\r\n]")));
    for (const QString &line : lines) {
        const QString key = line.section(u'#', 0, 0).section(u'=', 0, 0).trimmed();
        for (const QString &hook : hooks) {
            if (key.compare(hook, Qt::CaseInsensitive) == 0)
                throw FormatError(QStringLiteral("the configuration holds a %1 line, which would "
                                                 "run a command as root; refused")
                                      .arg(hook));
        }
    }
}
