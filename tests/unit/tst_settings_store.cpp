/*
 * Checks a settings store that keeps texts in an INI file at a given path. Values written by one
 * store are read back by a later store on the same path, and a write whose directory cannot be
 * created throws Exception.
 */
#include "core/errors.h"
#include "platform/settings_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsOutliveTheStore()
    {
        QTemporaryDir dir;
        // The nested/ directory does not exist yet, so the first write has to create it.
        const QString path = dir.filePath(u"nested/korvane.ini"_s);
        {
            // The inner scope destroys this store before the reopen below, so the later reads can
            // only succeed through the file on disk.
            SettingsStore store(path);
            // An unset key reads back as std::nullopt, not as an empty text.
            QCOMPARE(store.text(u"sessionId"_s), std::nullopt);
            store.setText(u"sessionId"_s, u"s-1"_s);
            // Texts that INI would otherwise read back as lists or trim.
            store.setText(u"walletAddress"_s, u" 0xabc, 0xdef "_s);
        }
        SettingsStore reopened(path);
        QCOMPARE(reopened.text(u"sessionId"_s), u"s-1"_s);
        QCOMPARE(reopened.text(u"walletAddress"_s), u" 0xabc, 0xdef "_s);
    }

    void aWriteThatCannotLandRaises()
    {
        // A plain file where the store's directory should be: refused even for root.
        QTemporaryDir dir;
        QFile blocker(dir.filePath(u"korvane"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore store(dir.filePath(u"korvane/korvane.ini"_s));
        QVERIFY_THROWS_EXCEPTION(Exception, store.setText(u"id"_s, u"u-1"_s));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
