/*
 * Checks that Cubit delivers a value to listeners and to stateChanged only when it differs from
 * the current one, except the first emit, which is delivered even if equal: five emits yield three
 * deliveries.
 */
#include "core/cubit.h"

#include <QSignalSpy>
#include <QTest>

class TestCubit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstEmitOfEqualValueIsDelivered()
    {
        Cubit<int> cubit(0);
        QList<int> seen;
        cubit.listen([&](int value) { seen << value; });
        QSignalSpy changes(&cubit, &CubitBase::stateChanged);

        cubit.emit(0);
        cubit.emit(0);
        cubit.emit(1);
        cubit.emit(1);
        cubit.emit(0);

        QCOMPARE(seen, (QList<int> {0, 1, 0}));
        QCOMPARE(changes.count(), 3);
        QCOMPARE(cubit.state(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCubit)
#include "tst_cubit.moc"
