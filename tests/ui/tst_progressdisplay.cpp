#include "ui/ProgressDisplay.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// The bar and its label follow every step, and the screen is never left behind
// the last one.
class TestProgressDisplay : public QObject
{
    Q_OBJECT

private slots:
    void everyStep_setAtOnce();
    void lastStepAndClear_painted();
    void middleStep_paintedWhenTheLoopTurns();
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

void TestProgressDisplay::middleStep_paintedWhenTheLoopTurns()
{
    QWidget window;
    auto *bar = new QProgressBar(&window);
    auto *percent = new QLabel(&window);
    percent->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ProgressDisplay display(*bar, percent);
    PaintCounter counter;
    bar->installEventFilter(&counter);

    // A step between the first and the last: not painted inside the call,
    // where it would hold back the transfer's next request, but as soon as
    // the event loop turns.
    display.show(10, 138, u"7%"_s);
    QCOMPARE(counter.paints, 0);
    QTRY_VERIFY(counter.paints > 0);

    // The last step at once.
    counter.paints = 0;
    display.show(138, 138, u"100%"_s);
    QVERIFY(counter.paints > 0);
}

QTEST_MAIN(TestProgressDisplay)
#include "tst_progressdisplay.moc"
