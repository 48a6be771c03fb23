/*
 * Checks the DesignScale factors against a 360 by 690 design canvas, and that setting the same
 * size twice emits changed only once.
 */
#include "core/design_scale.h"

#include <QSignalSpy>
#include <QTest>

class TestDesignScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void factorsFollowTheWindow_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("font");
        QTest::addColumn<double>("radius");

        // A 690 high window is below the 700 floor, so its height factor is 700/690 rather than 1.
        const double shortHeight = 700.0 / 690.0; // heights below 700 count as 700
        QTest::newRow("design canvas") << QSizeF(360, 690) << 1.0 << shortHeight << 1.0 << 1.0;
        // Doubling the width doubles the width and font factors, while the radius factor takes the
        // smaller of the width and height factors, here 700/690.
        QTest::newRow("twice as wide")
            << QSizeF(720, 690) << 2.0 << shortHeight << 2.0 << shortHeight;
        QTest::newRow("low window") << QSizeF(360, 500) << 1.0 << shortHeight << 1.0 << 1.0;
        QTest::newRow("twice as high") << QSizeF(360, 1380) << 1.0 << 2.0 << 1.0 << 1.0;
    }

    void factorsFollowTheWindow()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, font);
        QFETCH(double, radius);

        DesignScale scale;
        scale.setSize(window);
        QCOMPARE(scale.widthFactor(), width);
        QCOMPARE(scale.heightFactor(), height);
        QCOMPARE(scale.fontFactor(), font);
        QCOMPARE(scale.radiusFactor(), radius);
    }

    void aResizeNotifiesOnce()
    {
        DesignScale scale;
        QSignalSpy changed(&scale, &DesignScale::changed);
        scale.setSize({720, 690});
        // The second call passes the same size, so only the first one notifies.
        scale.setSize({720, 690});
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDesignScale)
#include "tst_design_scale.moc"
