/*
 * Checks the Union template and TextForm on a two-variant Session. It covers the text form
 * typeName.variant(field: value, ...), value equality with matching hashes, and maybeWhen, which
 * runs the handler for the held variant or the fallback. Open shows the parts a variant with
 * fields carries: a name, fieldNames, a fields() tie and defaulted equality.
 */
#include "core/text_form.h"
#include "core/union.h"

#include <QTest>

namespace {
// A small union in the shape the program's own unions take.
struct SessionVariants
{
    KORVANE_EMPTY_VARIANT(Idle, "idle");
    struct Open
    {
        static constexpr const char *name = "open";
        // Names pair by position with the members fields() ties, giving "id: a b, count: 7" in the
        // text form.
        static constexpr std::array fieldNames {"id", "count"};
        QString id;
        qint64 count;
        auto fields() const { return std::tie(id, count); }
        bool operator==(const Open &) const = default;
    };
};

class Session : public Union<Session, SessionVariants::Idle, SessionVariants::Open>
{
public:
    // Supplies the "Session" prefix seen in every toString() result.
    static constexpr const char *typeName = "Session";
    using Union::Union;
};
} // namespace

class TestValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textForms()
    {
        QCOMPARE(Session(SessionVariants::Idle {}).toString(), u"Session.idle()");
        // Field values appear without quotes, so the blank in "a b" shows as is.
        QCOMPARE(Session(SessionVariants::Open {u"a b"_qs, 7}).toString(),
            u"Session.open(id: a b, count: 7)");
        // An empty std::optional prints as null, and a bool prints as true.
        QCOMPARE(
            TextForm(u"R"_qs).field(u"on", true).field(u"next", std::optional<QString>()).done(),
            u"R(on: true, next: null)");
    }

    void equalityAndHash()
    {
        const Session a(SessionVariants::Open {u"x"_qs, 1});
        const Session b(SessionVariants::Open {u"x"_qs, 1});
        // Differs from a and b only in count, which is enough to make it unequal.
        const Session c(SessionVariants::Open {u"x"_qs, 2});
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a != c);
        QVERIFY(Session(SessionVariants::Idle {}) == Session(SessionVariants::Idle {}));
        QVERIFY(Session(SessionVariants::Idle {}) != a);
    }

    void maybeWhenRunsTheVariantsHandlerElseTheFallback()
    {
        const Session open(SessionVariants::Open {u"x"_qs, 3});
        const Session idle(SessionVariants::Idle {});
        const auto describe = [](const Session &s) {
            // The handler receives the variant's fields as separate arguments, in fields() order.
            return s.maybeWhen(on<SessionVariants::Open>([](const QString &id, qint64 count) {
                return id + QString::number(count);
            }),
                orElse([] { return u"other"_qs; }));
        };
        QCOMPARE(describe(open), u"x3");
        QCOMPARE(describe(idle), u"other");
        // A handler for a variant without fields is chosen by type, not by its (empty) arguments.
        QCOMPARE(
            idle.maybeWhen(on<SessionVariants::Idle>([] { return 1; }), orElse([] { return 0; })),
            1);
        // on<Idle> does not match an Open value, so orElse supplies 0.
        QCOMPARE(
            open.maybeWhen(on<SessionVariants::Idle>([] { return 1; }), orElse([] { return 0; })),
            0);
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
