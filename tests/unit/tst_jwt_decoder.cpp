#include "core/errors.h"
#include "data/jwt_decoder.h"

#include "support/jwt_parts.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using jwt_parts::header;
using jwt_parts::segment;

const QString signature = u"c2lnbmF0dXJlLXNlY3JldA"_s;
} // namespace

class TestJwtDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decoding_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");

        // Chosen so that the payload holds '-' and '_' (the two characters base64url changes)
        // and needs padding, which a token leaves out.
        const QByteArray claims = R"({"iat":1,"user_id":"u-1","username":"??>>~"})";
        const QString payload = segment(claims);
        QVERIFY(payload.contains(u'-') && payload.contains(u'_') && claims.size() % 3 != 0);
        QTest::newRow("unpadded base64url payload")
            << header + u'.' + payload + u'.' + signature << QString::fromLatin1(claims);
        QTest::newRow("empty signature")
            << header + u'.' + payload + u'.' << QString::fromLatin1(claims);

        const QString segments
            = u"FormatError: Invalid token: expected three dot-separated segments, found %1"_s;
        QTest::newRow("two segments") << header + u'.' + payload << segments.arg(2);
        QTest::newRow("four segments")
            << header + u'.' + payload + u'.' + signature + u".x"_s << segments.arg(4);
        QTest::newRow("one segment") << payload << segments.arg(1);

        const QString notBase64 = u"FormatError: Invalid token: the payload is not base64url"_s;
        QTest::newRow("plain base64 characters") << header + u'.'
                + QString::fromLatin1(claims.toBase64(QByteArray::OmitTrailingEquals)) + u'.'
                + signature << notBase64;
        QTest::newRow("characters outside Latin-1")
            << header + u".\u00e9\u4e2d."_s + signature << notBase64;

        const QString notObject = u"FormatError: Invalid token: the payload is not a JSON object"_s;
        QTest::newRow("payload not JSON")
            << header + u'.' + segment("hello") + u'.' + signature << notObject;
        QTest::newRow("payload a JSON array")
            << header + u'.' + segment("[1,2]") + u'.' + signature << notObject;
        QTest::newRow("empty payload") << header + u".."_s + signature << notObject;
    }

    void decoding()
    {
        QFETCH(QString, token);
        QFETCH(QString, expected);
        QString outcome;
        try {
            outcome = QString::fromUtf8(
                QJsonDocument(decodeJwtPayload(token)).toJson(QJsonDocument::Compact));
        } catch (const Error &error) {
            outcome = error.toString();
            // The error is printed, so it must not quote the token or any part of it.
            for (const QString &part : token.split(u'.')) {
                if (part.size() >= 8)
                    QVERIFY2(!outcome.contains(part), "the error quotes a part of the token");
            }
        }
        QCOMPARE(outcome, expected);
    }
};

QTEST_GUILESS_MAIN(TestJwtDecoder)
#include "tst_jwt_decoder.moc"
