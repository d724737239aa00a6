// The program's pictures and sound cues: every action of every edition shows a picture of the
// program's own resources, no two actions of a tool bar look alike, the status strip's icons
// load, the five cues are short, audible wave files Qt Multimedia takes, and a picture or cue
// that cannot be loaded is named once on stderr while the program goes on.

#include "app/appresources.h"
#include "app/mainwindow.h"
#include "app/mainwindowform.h"
#include "app/runadcdatatab.h"
#include "app/runadcdatatabform.h"
#include "app/runvistreltab.h"
#include "app/runvistreltabform.h"
#include "app/soundcues.h"
#include "app/statuspanel.h"
#include "app/tabs.h"
#include "params/programtypes.h"
#include "tests/app/appfixture.h"

#include <QAction>
#include <QDirIterator>
#include <QSoundEffect>
#include <QToolButton>
#include <QToolBar>
#include <QtEndian>
#include <QtTest>

#include <cmath>

using namespace appfixture;

namespace {

// The actions the main window's form gives no picture.
const QStringList kWithoutPicture = {
    "actionPluginsCalibrationOnOpticalDividingHead", "actionPluginsCalibrationOnRotateTable",
    "actionPluginsCalibrationOnTestingArea",         "actionPluginsCalibrationInHelmholtsCoils",
    "actionPluginsCalibrationMagField",              "actionPluginsCalibrationAccField",
    "actionPluginsAccuracyAngles",                   "actionPluginsAccuracyTimer",
    "actionPluginsHeaveTest",                        "actionPluginMagAxesAlignment",
    "actionPluginWMM",                               "actionFirmwareAndParametersUpdate",
    "actionPluginsFixwatch"};

// Every picture of the program's resources, by resource path, as an icon of it draws it.
QHash<QString, QImage> resourcePictures()
{
    initAppResources();
    QHash<QString, QImage> pictures;
    for (const char *folder : {":/main-menu", ":/tabs-buttons", ":/button-icons", ":/status-icons", ":/message-icons"}) {
        QDirIterator it(QLatin1String(folder), QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileInfo().isFile())
                pictures.insert(path, QImage(path));
        }
    }
    return pictures;
}

// The resource picture an icon was made of, or an empty text.
QString pictureOf(const QIcon &icon, const QHash<QString, QImage> &pictures)
{
    if (icon.isNull() || !icon.name().isEmpty())
        return QString();
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return QString();
    const QImage image = icon.pixmap(sizes.first()).toImage().convertToFormat(QImage::Format_ARGB32);
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        if (it.value().size() == image.size() && it.value().convertToFormat(QImage::Format_ARGB32) == image)
            return it.key();
    return QString();
}

struct Wave
{
    QString problem;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    QByteArray samples;
};

// A PCM wave file's format and samples, or what is wrong with it.
Wave readWave(const QByteArray &file)
{
    Wave w;
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        w.problem = QStringLiteral("no RIFF WAVE header");
        return w;
    }
    if (qFromLittleEndian<quint32>(file.constData() + 4) != quint32(file.size() - 8)) {
        w.problem = QStringLiteral("RIFF size does not match the file");
        return w;
    }
    bool format = false;
    for (int at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        if (quint64(at) + 8 + size > quint64(file.size())) {
            w.problem = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return w;
        }
        const char *body = file.constData() + at + 8;
        if (id == "fmt " && size >= 16) {
            if (qFromLittleEndian<quint16>(body) != 1) {
                w.problem = QStringLiteral("not PCM");
                return w;
            }
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = int(qFromLittleEndian<quint32>(body + 4));
            w.bits = qFromLittleEndian<quint16>(body + 14);
            format = true;
        } else if (id == "data") {
            w.samples = QByteArray(body, int(size));
        }
        at += 8 + int(size) + int(size & 1);
    }
    if (!format || w.samples.isEmpty())
        w.problem = QStringLiteral("no format or no data chunk");
    return w;
}

} // namespace

class TstPicturesAndCues : public QObject
{
    Q_OBJECT

private slots:
    void actionPictures_data();
    void actionPictures();
    void statusAndMessagePictures();
    void missingPicture();
    void cueFiles_data();
    void cueFiles();
    void brokenCue();
};

void TstPicturesAndCues::actionPictures_data()
{
    QTest::addColumn<int>("edition");
    for (int i = 0; i < programTypeCount(); ++i)
        QTest::addRow("%s", programTypeInfos()[i].name) << int(programTypeInfos()[i].code);
}

// Every action an edition shows, of the main window and of both run tabs.
void TstPicturesAndCues::actionPictures()
{
    QFETCH(int, edition);
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    const QHash<QString, QImage> pictures = resourcePictures();
    QVERIFY(!pictures.isEmpty());

    MainWindow w(edition);
    w.tabs()->openRunVistrelTab();
    w.tabs()->openAdcDataTab();
    auto *run = qobject_cast<RunVistrelTab *>(w.tabs()->pageOf(Tabs::RunVistrel));
    auto *adc = qobject_cast<RunAdcDataTab *>(w.tabs()->pageOf(Tabs::AdcData));
    QVERIFY(run && adc);

    QList<QAction *> actions = w.form()->actions();
    actions += run->form()->actions();
    actions += adc->form()->actions();
    int pictured = 0;
    for (QAction *a : std::as_const(actions)) {
        if (!a->isVisible())
            continue;
        const QString picture = pictureOf(a->icon(), pictures);
        if (kWithoutPicture.contains(a->objectName())) {
            QVERIFY2(a->icon().isNull(), qPrintable(a->objectName()));
            continue;
        }
        QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName() + QStringLiteral(" has no picture")));
        QVERIFY2(!picture.isEmpty(), qPrintable(a->objectName() + QStringLiteral(" shows no picture of the program's own")));
        ++pictured;
    }
    QVERIFY(pictured >= 10);

    // No two actions of one tool bar look alike, unless they show the same resource.
    QList<QToolBar *> bars;
    for (const char *name : {"toolBarRun", "toolBarParam", "toolBarConvert", "toolBarOptions"})
        bars << w.form()->toolBar(QLatin1String(name));
    bars << run->form()->toolBar << adc->form()->toolBar;
    for (QToolBar *bar : std::as_const(bars)) {
        QList<QAction *> shown;
        for (QAction *a : bar->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a;
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j) {
                const QImage a = shown[i]->icon().pixmap(44).toImage();
                const QImage b = shown[j]->icon().pixmap(44).toImage();
                QVERIFY2(a != b, qPrintable(QStringLiteral("%1 and %2 look alike on %3")
                                                .arg(shown[i]->objectName(), shown[j]->objectName(),
                                                     bar->objectName())));
            }
    }
}

void TstPicturesAndCues::statusAndMessagePictures()
{
    const QHash<QString, QImage> pictures = resourcePictures();
    StatusPanel panel;
    const struct
    {
        QLabel *label;
        const char *file;
    } icons[] = {{panel.opticDataLabel(), ":/status-icons/status-icons/01-optic-data.png"},
                 {panel.warningsLabel(), ":/status-icons/status-icons/02-warnings.png"},
                 {panel.failuresLabel(), ":/status-icons/status-icons/03-failures.png"}};
    for (const auto &icon : icons) {
        const QPixmap shown = icon.label->pixmap();
        QVERIFY2(!shown.isNull(), icon.file);
        // The strip is 22 pixels high: its icons are drawn at their own 16.
        QCOMPARE(shown.size(), QSize(16, 16));
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                 pictures.value(QLatin1String(icon.file)).convertToFormat(QImage::Format_ARGB32));
    }
    for (const char *file : {":/message-icons/message-icons/01-info.png", ":/message-icons/message-icons/02-error.png"})
        QVERIFY2(!resourcePixmap(QLatin1String(file)).isNull(), file);
}

void TstPicturesAndCues::missingPicture()
{
    const QString path = QStringLiteral(":/main-menu/main-menu/0000-none.png");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Cannot load the picture ") + path));
    QVERIFY(resourceIcon(path).isNull());
    // Once is enough: a tab built again says nothing more.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot load the picture")));
    QVERIFY(resourceIcon(path).isNull());
    QVERIFY(resourcePixmap(path).isNull());

    // An action without its picture shows its text.
    QToolBar bar;
    QAction action(QStringLiteral("Start"), &bar);
    action.setIcon(resourceIcon(path));
    bar.addAction(&action);
    auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(&action));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Start"));
    QVERIFY(button->sizeHint().width() > QFontMetrics(button->font()).horizontalAdvance(QStringLiteral("Star")));
}

void TstPicturesAndCues::cueFiles_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"init.wav", "complete-success.wav", "complete-unsuccess.wav", "usw-error-failure.wav",
                             "usw-error-warning.wav"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The cues the program ships (sounds/ of the checkout, copied beside the program).
void TstPicturesAndCues::cueFiles()
{
    QFETCH(QString, name);
    QFile file(QStringLiteral(TELV_SOURCE_DIR "/sounds/") + name);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const Wave w = readWave(file.readAll());
    QVERIFY2(w.problem.isEmpty(), qPrintable(w.problem));
    QVERIFY(w.channels == 1 || w.channels == 2);
    QCOMPARE(w.bits, 16);
    QVERIFY(w.rate >= 8000 && w.rate <= 96000);
    const int frames = int(w.samples.size() / (2 * w.channels));
    const double seconds = double(frames) / w.rate;
    QVERIFY2(seconds > 0.05 && seconds < 2.0, qPrintable(QString::number(seconds)));
    // Audible: a peak above a tenth of full scale and a mean level above a hundredth.
    int peak = 0;
    double energy = 0;
    const int count = int(w.samples.size() / 2);
    for (int i = 0; i < count; ++i) {
        const int v = qFromLittleEndian<qint16>(w.samples.constData() + 2 * i);
        peak = qMax(peak, qAbs(v));
        energy += double(v) * v;
    }
    QVERIFY2(peak > 3277, qPrintable(QString::number(peak)));
    QVERIFY2(std::sqrt(energy / count) > 328, qPrintable(QString::number(std::sqrt(energy / count))));

    // Qt Multimedia takes it, whether or not the machine has a sound output.
    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(file.fileName()));
    QTRY_VERIFY_WITH_TIMEOUT(effect.status() == QSoundEffect::Ready || effect.status() == QSoundEffect::Error, 10000);
    QCOMPARE(effect.status(), QSoundEffect::Ready);
}

void TstPicturesAndCues::brokenCue()
{
    AppFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("sounds"));
    {
        QFile bad(folder.file(QStringLiteral("sounds/complete-success.wav")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is no wave file");
    }
    const QString broken = folder.file(QStringLiteral("sounds/complete-success.wav"));
    const QString missing = folder.file(QStringLiteral("sounds/complete-unsuccess.wav"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Cannot play the sound cue %1: not a wave file").arg(broken)));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Cannot play the sound cue %1: no such file").arg(missing)));
    playCompleteSound(true);
    playCompleteSound(false);
    // The next calls are silent, and the program goes on.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot play the sound cue")));
    playCompleteSound(true);
    playCompleteSound(false);
}

QTEST_MAIN(TstPicturesAndCues)
#include "tst_picturesandcues.moc"
