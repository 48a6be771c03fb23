/*
 * Table-driven tests for the auth records. LoginResponseDto and JwtPayload are read from JSON
 * objects and compared by their text form, or by the text of the Error that reading raised.
 * Further tests check that toJson keeps key order and escapes texts, that equality and qHash
 * agree, and how QVariant comparison treats different record types.
 */
#include "core/errors.h"
#include "data/auth_dto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QVariant>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
QJsonObject object(const char *json)
{
    // Invalid JSON gives an empty object, so a malformed literal here would show up as missing-key
    // errors.
    return QJsonDocument::fromJson(json).object();
}

// A claim set that JwtPayload accepts; claimsWith overrides a single key, so each row varies one
// member.
QJsonObject validClaims()
{
    return object(R"({"user_id":"u-1","username":"ann","created_at":"2024-01-02T03:04:05Z",)"
                  R"("iat":12,"exp":99})");
}

QJsonObject claimsWith(const QString &key, const QJsonValue &value)
{
    QJsonObject claims = validClaims();
    claims.insert(key, value);
    return claims;
}

// Expected text form of validClaims with iat and exp substituted.
QString claimsText(const QString &iat, const QString &exp = u"99"_s)
{
    return u"JwtPayload(userId: u-1, username: ann, createdAt: 2024-01-02T03:04:05Z, iat: "_s + iat
        + u", exp: "_s + exp + u")"_s;
}

// The record's text form, or the text of the error reading it raised.
QString read(const QString &record, const QJsonObject &json)
{
    // Only Error is caught, so any other exception still fails the test.
    try {
        if (record == u"LoginResponseDto")
            return LoginResponseDto::fromJson(json).toString();
        // Any record name other than LoginResponseDto is read as JwtPayload.
        return JwtPayload::fromJson(json).toString();
    } catch (const Error &error) {
        return error.toString();
    }
}
} // namespace

class TestAuthRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readingJson_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("expected");

        const QString login = u"LoginResponseDto"_s;
        QTest::newRow("token") << login << object(R"({"accessToken":"a.b.c"})")
                               << u"LoginResponseDto(accessToken: a.b.c)"_s;
        // Members other than accessToken are ignored.
        QTest::newRow("token among other members")
            << login << object(R"({"refreshToken":"r","accessToken":"a.b.c","expiresIn":60})")
            << u"LoginResponseDto(accessToken: a.b.c)"_s;
        // A missing key and a null one are reported differently: "found nothing" versus "found
        // null".
        QTest::newRow("token missing")
            << login << object(R"({"token":"a.b.c"})")
            << uR"(TypeError: "accessToken" must be a text, found nothing)"_s;
        QTest::newRow("token null") << login << object(R"({"accessToken":null})")
                                    << uR"(TypeError: "accessToken" must be a text, found null)"_s;
        QTest::newRow("token a number")
            << login << object(R"({"accessToken":5})")
            << uR"(TypeError: "accessToken" must be a text, found a number)"_s;

        const QString jwt = u"JwtPayload"_s;
        QTest::newRow("claims") << jwt << validClaims() << claimsText(u"12"_s);
        QTest::newRow("claims with further members")
            << jwt << claimsWith(u"role"_s, u"admin"_s) << claimsText(u"12"_s);
        // Fractions are truncated toward zero: 12.9 reads as 12 and -5.5 as -5.
        QTest::newRow("iat 12.9") << jwt << claimsWith(u"iat"_s, 12.9) << claimsText(u"12"_s);
        QTest::newRow("iat -5.5") << jwt << claimsWith(u"iat"_s, -5.5) << claimsText(u"-5"_s);
        // The value is given in the JSON text rather than as a double, because 2^53+1 has no exact
        // double form; the row expects it back digit for digit.
        QTest::newRow("exp above 2^53, exactly")
            << jwt
            << object(R"({"user_id":"u-1","username":"ann","created_at":"2024-01-02T03:04:05Z",)"
                      R"("iat":12,"exp":9007199254740993})")
            << claimsText(u"12"_s, u"9007199254740993"_s);
        // The least qint64 is accepted, so the lower bound of the range check is inclusive.
        QTest::newRow("iat the least 64-bit integer")
            << jwt << claimsWith(u"iat"_s, std::numeric_limits<qint64>::min())
            << claimsText(u"-9223372036854775808"_s);

        const QString tooLarge
            = uR"(TypeError: "%1" must be a number with a signed 64-bit integer part)"_s;
        // 1e300, 2^63 (one past the largest qint64), infinity and NaN all fail the integer-part
        // check with the same message.
        QTest::newRow("iat 1e300") << jwt << claimsWith(u"iat"_s, 1e300) << tooLarge.arg(u"iat");
        QTest::newRow("exp 2^63") << jwt << claimsWith(u"exp"_s, 9223372036854775808.0)
                                  << tooLarge.arg(u"exp");
        QTest::newRow("iat infinite")
            << jwt << claimsWith(u"iat"_s, std::numeric_limits<double>::infinity())
            << tooLarge.arg(u"iat");
        QTest::newRow("exp not a number")
            << jwt << claimsWith(u"exp"_s, std::nan("")) << tooLarge.arg(u"exp");

        // Each key missing, null and of the wrong kind, every other key valid.
        const struct
        {
            const char *key;
            QJsonValue wrongKind;
            const char *expected;
            const char *found;
        } keys[] = {
            {"user_id", 7, "a text", "a number"},
            {"username", true, "a text", "a boolean"},
            {"created_at", QJsonArray {}, "a text", "an array"},
            {"iat", u"12"_s, "a number", "a text"},
            {"exp", QJsonObject {}, "a number", "an object"},
        };
        // Each entry gives a key, a value of the wrong JSON type, the type expected and the word
        // the error uses for the wrong one; the loop adds three rows per key.
        for (const auto &k : keys) {
            const QString key = QString::fromLatin1(k.key);
            // %3 stays open and is filled per row with nothing, null or the entry's found word.
            const QString error = uR"(TypeError: "%1" must be %2, found %3)"_s.arg(
                key, QLatin1StringView(k.expected));
            QJsonObject missing = validClaims();
            missing.remove(key);
            // Row names are built printf-style from the key, for example "iat null".
            QTest::addRow("%s missing", k.key) << jwt << missing << error.arg(u"nothing");
            QTest::addRow("%s null", k.key)
                << jwt << claimsWith(key, QJsonValue::Null) << error.arg(u"null");
            QTest::addRow("%s of the wrong kind", k.key)
                << jwt << claimsWith(key, k.wrongKind) << error.arg(QLatin1StringView(k.found));
        }

        QJsonObject twoFaults = claimsWith(u"user_id"_s, 7);
        twoFaults.remove(u"exp"_s);
        // With user_id wrong and exp missing, the error names only user_id, because keys are
        // checked in reading order and the first failure stops the read.
        QTest::newRow("the first failing key in reading order")
            << jwt << twoFaults << uR"(TypeError: "user_id" must be a text, found a number)"_s;
    }

    void readingJson()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, json);
        QFETCH(QString, expected);
        QCOMPARE(read(record, json), expected);
    }

    void jsonFormsKeepTheirOrder()
    {
        const QByteArray claims
            = R"({"user_id":"u-1","username":"ann","created_at":"2024-01-02","iat":12,"exp":99})";
        // Reading and writing a compact object reproduces the same bytes: keys come out in their
        // reading order, and created_at is written as it was read.
        QCOMPARE(JwtPayload::fromJson(QJsonDocument::fromJson(claims).object()).toJson(), claims);
        // exp 99.7 is written back as 99, its truncated integer.
        QCOMPARE(JwtPayload::fromJson(claimsWith(u"exp"_s, 99.7)).toJson(),
            R"({"user_id":"u-1","username":"ann","created_at":"2024-01-02T03:04:05Z","iat":12,"exp":99})");
        // Leading and trailing spaces are kept, and the quote is escaped as \" in the output.
        QCOMPARE(AuthDto(u" ann"_s, u"p\"w "_s).toJson(),
            "{\"username\":\" ann\",\"password\":\"p\\\"w \"}");
        QCOMPARE(LoginResponseDto(u"a.b.c"_s).toJson(), R"({"accessToken":"a.b.c"})");
    }

    void equalityAndHash()
    {
        const AuthDto a(u"ann"_s, u"pw"_s);
        QVERIFY(a == AuthDto(u"ann"_s, u"pw"_s));
        QCOMPARE(qHash(a), qHash(AuthDto(u"ann"_s, u"pw"_s)));
        QVERIFY(a != AuthDto(u"ann"_s, u"pw2"_s));
        // Equality follows the values as read: iat 12.5 truncates to 12 and so equals validClaims,
        // while 13 differs.
        QVERIFY(JwtPayload::fromJson(validClaims())
            == JwtPayload::fromJson(claimsWith(u"iat"_s, 12.5)));
        QVERIFY(
            JwtPayload::fromJson(validClaims()) != JwtPayload::fromJson(claimsWith(u"iat"_s, 13)));

        // Across record types, and against nothing: never equal, even with equal texts inside.
        QCOMPARE(QVariant::fromValue(a), QVariant::fromValue(AuthDto(u"ann"_s, u"pw"_s)));
        QVERIFY(QVariant::fromValue(LoginResponseDto(u"ann"_s)) != QVariant::fromValue(a));
        QVERIFY(QVariant::fromValue(a) != QVariant());
    }

    void textForms()
    {
        QCOMPARE(AuthDto(u"ann"_s, u"pw"_s).toString(), u"AuthDto(username: ann, password: pw)");
    }
};

QTEST_GUILESS_MAIN(TestAuthRecords)
#include "tst_auth_records.moc"
