#include "ui/ProgressDisplay.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace Qt::StringLiterals;

// The bar and its label follow every step, and the screen is never left behind
// the last one.
class TestProgressDisplay : public QObject
{
    Q_OBJECT

private slots:
    void everyStep_setAtOnce();
    void lastStepAndClear_painted();
};

void TestProgressDisplay::everyStep_setAtOnce()
{
    QProgressBar bar;
    QLabel percent;
    ProgressDisplay display(bar, &percent);
    for (int step = 1; step <= 78; ++step) {
        display.show(step, 78, QString::number(step * 100 / 78) + u'%');
        QCOMPARE(bar.value(), step);
        QCOMPARE(bar.maximum(), 78);
        QCOMPARE(percent.text(), QString::number(step * 100 / 78) + u'%');
    }
}

void TestProgressDisplay::lastStepAndClear_painted()
{
    QProgressBar bar;
    QLabel percent;
    ProgressDisplay display(bar, &percent);
    for (int step = 1; step < 138; ++step)
        display.show(step, 138, u"x"_s);
    display.show(138, 138, u"100%"_s);
    QVERIFY(bar.updatesEnabled());
    QVERIFY(percent.updatesEnabled());

    display.show(5, 0, u"3%"_s);
    QCOMPARE(bar.maximum(), 138); // a maximum of 0 keeps the bar's
    display.show(0, 0, QString());
    QVERIFY(bar.updatesEnabled());
    QVERIFY(percent.updatesEnabled());
    QCOMPARE(bar.value(), 0);
    QCOMPARE(percent.text(), QString());
}

QTEST_MAIN(TestProgressDisplay)
#include "tst_progressdisplay.moc"
