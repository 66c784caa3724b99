#include "ui/AppSettings.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
// The key below HKEY_CURRENT_USER that holds the section "Settings".
std::wstring SettingsSubkey()
{
    const QString key = AppSettings::RegistryKey();
    const QString root = u"HKEY_CURRENT_USER\\"_s;
    return (key.mid(root.size()) + u"\\Settings"_s).toStdWString();
}
#endif

} // namespace

// Where the per-user settings are kept: the user's store outside the tests,
// one of the test program's own in them, and on Windows the registry values
// as the platform's convention stores them.
class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void userStore_whereThePlatformKeepsIt();
    void testMode_storeOfTheTestProgramsOwn();
    void registry_stringValuesInTheSettingsSection_data();
    void registry_stringValuesInTheSettingsSection();
};

void TestAppSettings::init()
{
    QStandardPaths::setTestModeEnabled(true);
    AppSettings::Open().clear();
}

// Only the store's name is looked at: nothing is written to the user's own.
void TestAppSettings::userStore_whereThePlatformKeepsIt()
{
#ifdef Q_OS_WIN
    QStandardPaths::setTestModeEnabled(false);
    const QString store = AppSettings::Open().fileName();
    QStandardPaths::setTestModeEnabled(true);
    QCOMPARE(store, u"\\HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Quenor"_s);
#else
    const QSettings store = AppSettings::Open();
    QCOMPARE(store.organizationName(), u"Quenor"_s);
    QCOMPARE(store.applicationName(), u"Quenor"_s);
#endif
}

void TestAppSettings::testMode_storeOfTheTestProgramsOwn()
{
    const QString test = AppSettings::Open().fileName();
#ifdef Q_OS_WIN
    QCOMPARE(test, u"\\HKEY_CURRENT_USER\\Software\\qttest\\VB and VBA Program Settings\\"_s +
                       QCoreApplication::applicationName());
#else
    // QSettings' own file, in QStandardPaths' test folder.
    QVERIFY2(test.contains(u"/.qttest/"_s), qPrintable(test));
#endif
}

void TestAppSettings::registry_stringValuesInTheSettingsSection_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name"); // of the registry value
    QTest::addColumn<QString>("value");
    QTest::newRow("port") << QString::fromLatin1(AppSettings::CommPort) << u"CommPort"_s << u"3"_s;
    QTest::newRow("top") << QString::fromLatin1(AppSettings::MainTop) << u"MainTop"_s << u"1500"_s;
    QTest::newRow("left, off the screen")
        << QString::fromLatin1(AppSettings::MainLeft) << u"MainLeft"_s << u"-300"_s;
    QTest::newRow("logo") << QString::fromLatin1(AppSettings::LogoPicture) << u"LogoPicture"_s
                          << u"C:\\Logos\\Lab é.bmp"_s;
    QTest::newRow("comment of two lines")
        << QString::fromLatin1(AppSettings::Comment) << u"Comment"_s << u"Histology\r\nRoom 2"_s;
}

// What Quenor stores is a string value of the key's "Settings" section, and a
// string value stored there by another program is what Quenor reads.
void TestAppSettings::registry_stringValuesInTheSettingsSection()
{
#ifndef Q_OS_WIN
    QSKIP("the registry is Windows's");
#else
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, value);
    const std::wstring subkey = SettingsSubkey();
    const std::wstring valueName = name.toStdWString();

    AppSettings::Open().setValue(key, value);
    wchar_t stored[256] = {};
    DWORD size = sizeof(stored);
    QCOMPARE(RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), valueName.c_str(), RRF_RT_REG_SZ,
                          nullptr, stored, &size),
             LONG(ERROR_SUCCESS));
    QCOMPARE(QString::fromWCharArray(stored), value);

    const std::wstring other = (value + u" (other)"_s).toStdWString();
    QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, subkey.c_str(), valueName.c_str(), REG_SZ,
                             other.c_str(), DWORD((other.size() + 1) * sizeof(wchar_t))),
             LONG(ERROR_SUCCESS));
    QCOMPARE(AppSettings::Open().value(key).toString(), value + u" (other)"_s);
#endif
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
