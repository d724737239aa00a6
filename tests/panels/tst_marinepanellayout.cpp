// The marine and barometric panel drawn onto a recording canvas: for each output data format
// and the device switches that change it, which frames, texts and numbers appear where, in
// which colour and font. Entries read "text@x,y#style" (style: colour initial and nominal font
// size; frames "frame@x1,y1,x2,y2#y", both corners inclusive). Expected texts are the record's
// values worked into each field's width and decimals by hand.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/panels/marinepanelsample.h"
#include "udd/uddcontentflags.h"
#include "panels/marinepanellayout.h"
#include "panels/panelrecordingcanvas.h"

#include <QtTest>

#include <limits>

namespace {

// The options of a case: "hbar=2 hss=1 ext=1 pt=96 wave=1 flags=11,12 zero".
struct Setup
{
    // Each Setup has a kernel of its own, so the options of one row are written here and not into
    // a kernel shared with the next row.
    PKernel k;

    // Writes a fixed base first, then applies the options from left to right, so an option
    // overrides the base: "pt=96" replaces the 117 set below. A key that matches none of the
    // branches is passed over without a failure, and the row then tests the base state. Values go
    // through toInt() and quint8, so they have to lie in 0 to 255.
    Setup(int format, const QString &options)
    {
        // Two parameter sets are in play: format, colour and program type go into settings(),
        // while the display switches hbar, hss, ext and wave go into dataParams().
        PParam *s = k.settings();
        s->setU8(ParamOffset::outputDataFormat, quint8(format));
        // Three different numbers in three consecutive bytes, so that backgroundOnly() notices a
        // swapped or repeated colour channel.
        s->setU8(ParamOffset::interfaceColour, 10);
        s->setU8(ParamOffset::interfaceColour + 1, 20);
        s->setU8(ParamOffset::interfaceColour + 2, 30);
        s->setU8(ParamOffset::programType, 117);
        PParam *d = k.dataParams();
        // The record has to be in place before the loop, because "nomarks" and "nan" overwrite
        // single fields of it and "zero" clears it.
        k.data()->outputData = marinepanelsample::record();
        // Skipping empty parts makes the empty option string give no turns at all, and tolerates
        // double spaces.
        for (const QString &option : options.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // An option without "=" comes out whole as the key with an empty value, which is how
            // "zero", "nomarks" and "nan" work. "flags=8,11" splits into "flags" and "8,11".
            const QString key = option.section(QLatin1Char('='), 0, 0);
            const QString value = option.section(QLatin1Char('='), 1);
            if (key == QLatin1String("hbar"))
                d->setU8(ParamOffset::h_bar_mode, quint8(value.toInt()));
            else if (key == QLatin1String("hss"))
                d->setU8(ParamOffset::HSS_res, quint8(value.toInt()));
            else if (key == QLatin1String("ext"))
                d->setU8(ParamOffset::ext_info, quint8(value.toInt()));
            else if (key == QLatin1String("wave"))
                d->setU8(ParamOffset::Hs_wave, quint8(value.toInt()));
            else if (key == QLatin1String("pt"))
                s->setU8(ParamOffset::programType, quint8(value.toInt()));
            else if (key == QLatin1String("flags"))
                setFlags(value.split(QLatin1Char(',')));
            else if (key == QLatin1String("zero"))
                k.data()->resetData();
            else if (key == QLatin1String("nomarks")) {
                // Both bytes stay non-zero, with bit 3 set in the first and bit 6 in the second,
                // and the row still expects no marks. Code that merely tested the bytes for
                // non-zero would fail it.
                k.data()->outputData.gnssGpsGlo = 0x08;
                k.data()->outputData.gnssGalBei = 0x40;
            } else if (key == QLatin1String("nan")) {
                // Two fields are enough for two rows: format 13 shows the latitude as "nan" and
                // format 55 the heave.
                k.data()->outputData.heave = std::numeric_limits<double>::quiet_NaN();
                k.data()->outputData.latitude = std::numeric_limits<double>::quiet_NaN();
            }
        }
    }

    // Rows are written in flag numbers, but the flags are set through content ids. The method
    // therefore searches the ids 0 to 255 for the first one that flagOfId() maps to the wanted
    // number. A number that no id maps to sets nothing.
    void setFlags(const QStringList &flags)
    {
        // Has to be a reference: a copy would take the flags and leave the kernel's own unchanged.
        UddContentFlags &f = k.data()->uddContentFlags;
        // Clears first, so that exactly the listed flags can be set afterwards.
        f.reset();
        // The inner counter is an int because a quint8 would wrap from 255 to 0 and never reach
        // 256, and the loop would not end for a number without an id.
        for (const QString &flag : flags)
            for (int id = 0; id < 256; ++id)
                if (UddContentFlags::flagOfId(quint8(id)) == flag.toInt()) {
                    // One id per flag will do, so the search stops at the first match.
                    f.setFromId(quint8(id));
                    break;
                }
    }

    // Derives the inputs from the parameters and the kernel's data, draws with a view copy of that
    // data, and returns the entries as the canvas lists them. The kernel's state must be complete
    // before the call, since everything is read here and not in the constructor.
    QStringList draw()
    {
        // A new canvas for each call keeps the entries of an earlier drawing out of the list.
        PanelRecordingCanvas canvas;
        MarinePanelLayout::draw(canvas, MarinePanelInputs::fromParams(*k.settings(), *k.data()), k.data()->viewCopy());
        return canvas.placed();
    }
};

// Keeps the order and any duplicates, so comparing the result with a row's list also checks how
// many frames there are and in which sequence. The colour is dropped here, and formats() checks it
// separately.
QStringList framesOf(const QStringList &placed)
{
    // The 6 below is the length of "frame@": "frame@1,0,190,87#y" becomes "1,0,190,87".
    QStringList out;
    for (const QString &p : placed)
        if (p.startsWith(QLatin1String("frame@")))
            out << p.mid(6).section(QLatin1Char('#'), 0, 0);
    return out;
}

// "@x,y" matches anything drawn at that place.
bool found(const QString &want, const QStringList &placed)
{
    // The leading "@" stays part of the pattern, so "@903,43" cannot match an x that merely ends
    // in 903.
    if (want.startsWith(QLatin1Char('@'))) {
        // The style is cut off before comparing: "148.3@903,43#w16" becomes "148.3@903,43", which
        // ends with "@903,43" whatever the number drawn there is.
        for (const QString &p : placed)
            if (p.section(QLatin1Char('#'), 0, 0).endsWith(want))
                return true;
        return false;
    }
    // Without a leading "@" the whole entry has to be equal, so text, padding, place, colour and
    // font size are checked together.
    return placed.contains(want);
}

// The five boxes of the full row from left to right. Both corners count, so the first is 190 wide
// and 88 high. Formats that draw fewer or shifted boxes spell out their own lists.
const QStringList kNavFrames = {"1,0,190,87", "194,0,348,87", "352,0,475,87", "488,0,607,87", "611,0,765,87"};
// Ends at 976, whereas the box with surge and sway starts at the same 777 but ends at 966. The
// last frame alone therefore tells which of the two was drawn, even when the box is empty.
const QStringList kBaroFrame = {"777,0,976,87"};

} // namespace

// Three table-driven tests. formats() and backgroundOnly() go through Setup and a canvas, while
// verticalPosition() calls the label functions directly. Qt Test pairs each slot with the one of
// the same name ending in _data, so the two names must change together.
class TstMarinePanelLayout : public QObject
{
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void verticalPosition_data();
    void verticalPosition();
    void backgroundOnly_data();
    void backgroundOnly();
};

// The column "frames" is compared in full, but "present" and "absent" are partial: a text in
// neither list goes unnoticed. When a text moves or disappears, it needs an entry in "absent" to
// be held there.
void TstMarinePanelLayout::formats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // What formats 13 and "13, ext_info" have in common. The height line is left out because its
    // label and decimals depend on the options. Leading blanks are part of the expectation: "
    // 12.35" fills a field of nine characters and "  1.23" one of six, so a changed width fails
    // even if the number is right.
    const QStringList navigation13 = {
        "Position abs. (deg,m)@7,20#y14", "Lat@5,43#y14", "Long@5,63#y14", "55.7512345@60,43#w16",
        "37.6187654@60,63#w16", "Position rel. (m)@206,20#y14", "North@199,43#y14", "East@199,63#y14",
        "Up@199,83#y14", "    12.35@249,43#w16", "    -3.21@249,63#w16", "     0.50@249,83#w16",
        "Velocity (m/s)@358,20#y14", "North@357,43#y14", "  1.23@407,43#w16", " -0.57@407,63#w16",
        "  0.09@407,83#w16", "GNSS data@499,20#y14", "#Sat@493,43#y14", "14/11@553,43#w16", "GPS@493,63#w10",
        "GLO@526,63#w10", "Gal@556,63#w10", "Bei@583,63#w10", "GNSS pos. (m)@623,20#y14", "North@615,43#y14",
        "    10.25@670,43#w16", "    -2.75@670,63#w16", "     1.50@670,83#w16"};
    // Kept apart from navigation13 because ext=1 takes both entries away in format 13, while
    // format 11 shows them in spite of it.
    const QStringList extSol = {"Ext.sol.@493,83#y14", "3@563,83#w16"};
    // Altitude and pressure only. The temperature row belongs to some formats and not to others,
    // so each row states it itself.
    const QStringList baro = {"Baro data@827,20#y14", "Alt. (m)@782,43#y14", "148.3@903,43#w16",
                              "Press. (Pa)@782,63#y14", "100513@903,63#w16"};

    // The height tells the number of decimals apart: the same value reads 151.23 with two, 151.235
    // with three and 151.2346 with four. It has to be rounded once from the full value, since
    // rounding 151.235 again would give 151.24.
    QTest::newRow("13") << 13 << "" << kNavFrames + kBaroFrame
                        << navigation13 + extSol + baro + QStringList{"Alt.@5,83#y14", "151.23@60,83#w16"}
                        << QStringList{"Temp. (degC)@782,83#y14", "@903,83"};
    // This row and the next separate the two switches: hbar=2 alone changes the label, and adding
    // hss=1 brings the four decimals.
    QTest::newRow("13, heave mode with the fine resolution")
        << 13 << "hbar=2 hss=1" << kNavFrames + kBaroFrame
        << QStringList{"Heave@5,83#y14", "151.2346@60,83#w16"} << QStringList{"Alt.@5,83#y14"};
    QTest::newRow("13, heave mode alone keeps two decimals")
        << 13 << "hbar=2" << kNavFrames + kBaroFrame << QStringList{"Heave@5,83#y14", "151.23@60,83#w16"}
        << QStringList();
    QTest::newRow("13, ext_info") << 13 << "ext=1" << kNavFrames + kBaroFrame << navigation13 << extSol;
    // The absent entries name places only, so neither a label nor a number may turn up in the
    // pressure row, whatever its text.
    QTest::newRow("13, wave format leaves the pressure row empty")
        << 13 << "wave=1" << kNavFrames + kBaroFrame << QStringList{"Alt. (m)@782,43#y14", "148.3@903,43#w16"}
        << QStringList{"@782,63", "@903,63", "@782,83"};
    QTest::newRow("13, no constellation marks")
        << 13 << "nomarks" << kNavFrames + kBaroFrame << QStringList{"14/11@553,43#w16"}
        << QStringList{"GPS@493,63#w10", "GLO@526,63#w10", "Gal@556,63#w10", "Bei@583,63#w10"};
    // All frames and number fields stay and show zeros in their usual widths. The marks are
    // excluded by place, so none may be drawn there in any colour.
    QTest::newRow("13 after resetData")
        << 13 << "zero" << kNavFrames + kBaroFrame
        << QStringList{"0.0000000@60,43#w16", "0.0000000@60,63#w16", "0.00@60,83#w16", "     0.00@249,43#w16",
                       "  0.00@407,43#w16", "0/0@553,43#w16", "0@563,83#w16", "0.0@903,43#w16", "0@903,63#w16"}
        << QStringList{"@493,63", "@526,63", "@556,63", "@583,63"};
    QTest::newRow("13, NaN values") << 13 << "nan" << kNavFrames + kBaroFrame << QStringList{"nan@60,43#w16"}
                                    << QStringList();

    // The same boxes as format 13, filled from other fields: latitude 55.7500001 instead of
    // 55.7512345, height 149.50 instead of 151.23, and a relative position that format 13 shows in
    // the fifth box. hbar=2 is set to show that the label stays "Alt." here.
    QTest::newRow("11: GNSS position, velocity and temperature, ext_info ignored")
        << 11 << "ext=1 hbar=2" << kNavFrames + kBaroFrame
        << QStringList{"55.7500001@60,43#w16", "37.6100002@60,63#w16", "Alt.@5,83#y14", "149.50@60,83#w16",
                       "    10.25@249,43#w16", "  2.50@407,43#w16", " -1.25@407,63#w16", "  0.75@407,83#w16"}
               + extSol + baro + QStringList{"Temp. (degC)@782,83#y14", "21.3@903,83#w16"}
        << QStringList();
    // The options are those of the fine row of format 13. The label follows hbar here too, but hss
    // does not add decimals.
    QTest::newRow("12: two decimals of height") << 12 << "hbar=2 hss=1" << kNavFrames + kBaroFrame
                                                << QStringList{"Heave@5,83#y14", "151.23@60,83#w16",
                                                               "Temp. (degC)@782,83#y14"}
                                                << QStringList();
    QTest::newRow("30: three decimals of height") << 30 << "" << kNavFrames + kBaroFrame
                                                  << QStringList{"151.235@60,83#w16"} << QStringList();
    // The record holds a north velocity of 1.23, so the zeros show that the format prints zeros of
    // its own instead of the record's value. The baro frame is still drawn, without its title.
    QTest::newRow("40: zero velocities, no Ext.sol., empty baro box")
        << 40 << "" << kNavFrames + kBaroFrame
        << QStringList{"  0.00@407,43#w16", "  0.00@407,63#w16", "  0.00@407,83#w16", "151.23@60,83#w16"}
        << QStringList{"Ext.sol.@493,83#y14", "Baro data@827,20#y14", "  1.23@407,43#w16"};
    // The frame list is compared in full, so either a fifth box or a baro box would fail the row.
    QTest::newRow("42: no fifth box, nothing after it")
        << 42 << "" << QStringList{"1,0,190,87", "194,0,348,87", "352,0,475,87", "488,0,607,87"}
        << QStringList{"151.235@60,83#w16"} + extSol << QStringList{"GNSS pos. (m)@623,20#y14", "Baro data@827,20#y14"};
    // The pressure keeps its usual place in the second line although the altitude line above it is
    // empty; the lines do not move up.
    QTest::newRow("43: height decimals, baro pressure in six digits")
        << 43 << "hbar=2 hss=1" << kNavFrames + kBaroFrame
        << QStringList{"151.2346@60,83#w16", "Press. (Pa)@782,63#y14", "100513@903,63#w16"}
        << QStringList{"Alt. (m)@782,43#y14", "@903,43"};
    // The velocity takes over the box of the GNSS position and its nine-character field: 2.50 is
    // padded to "     2.50" here but to "  2.50" in format 11.
    QTest::newRow("53: GNSS velocity in the fifth box")
        << 53 << "" << kNavFrames + kBaroFrame
        << QStringList{"GNSS vel. (m/s)@623,20#y14", "     2.50@670,43#w16", "    -1.25@670,63#w16", "151.235@60,83#w16"}
        << QStringList{"GNSS pos. (m)@623,20#y14"};

    // Labels only, because the decimals differ between the rows that use the list.
    const QStringList surgeSway32 = {"Linear motion (m)@796,20#y14", "Heave@782,43#y14", "Surge@782,63#y14",
                                     "Sway@782,83#y14"};
    // hbar=2 leaves the label in the position box at "Alt.", and without hss all three numbers of
    // the last box have two decimals.
    QTest::newRow("32: altitude label, surge and sway box at 777")
        << 32 << "hbar=2" << kNavFrames + QStringList{"777,0,966,87"}
        << surgeSway32 + QStringList{"Alt.@5,83#y14", "151.23@60,83#w16", "0.12@852,43#w16", "0.46@852,63#w16", "-0.23@852,83#w16"}
        << QStringList{"Baro data@827,20#y14"};
    // With hss=1 heave gets four decimals but surge and sway only three. Sway reads -0.235 here
    // and -0.23 with two decimals, so it too must be rounded from the full value and not from the
    // three-decimal text.
    QTest::newRow("37, fine resolution")
        << 37 << "hss=1" << kNavFrames + QStringList{"777,0,966,87"}
        << surgeSway32 + QStringList{"0.1235@852,43#w16", "0.457@852,63#w16", "-0.235@852,83#w16"} << QStringList();
    // The program type removes two lines but not the box: the frame keeps its size and the places
    // of surge and sway stay empty.
    QTest::newRow("32, INS program: heave only")
        << 32 << "pt=96" << kNavFrames + QStringList{"777,0,966,87"} << QStringList{"Heave@782,43#y14", "0.12@852,43#w16"}
        << QStringList{"Surge@782,63#y14", "Sway@782,83#y14", "@852,63", "@852,83"};

    // Not a plain shift of the full row: the first title moves by 370, from 7 to 377, but the
    // lines below it by 369, from 5 to 374. "GPS" and "Ext.sol." carry no place, so formats()
    // looks for them inside every entry.
    QTest::newRow("14: short row")
        << 14 << "hbar=2" << QStringList{"370,0,559,87", "563,0,717,87", "721,0,844,87", "857,0,976,87"}
        << QStringList{"Position abs. (deg,m)@377,20#y14", "Lat@374,43#y14", "55.7512345@429,43#w16",
                       "Heave@374,83#y14", "151.23@429,83#w16", "Position rel. (m)@575,20#y14",
                       "    12.35@618,43#w16", "Velocity (m/s)@727,20#y14", "  1.23@776,43#w16",
                       "GNSS data@868,20#y14", "#Sat@862,43#y14", "14/11@922,43#w16"}
        << QStringList{"GPS", "Ext.sol."};

    const QStringList linear427 = {"Linear motion (m)@446,20#y14", "Velocity (m/s)@637,20#y14"};
    // These boxes use the long label "Altitude", where the position box of other formats has the
    // short "Alt.".
    QTest::newRow("15: surge/sway boxes and baro with temperature")
        << 15 << "" << QStringList{"427,0,616,87", "620,0,773,87", "777,0,976,87"}
        << linear427 + QStringList{"Altitude@432,43#y14", "0.12@502,43#w16", "Surge@432,63#y14", "0.46@502,63#w16",
                                   "Sway@432,83#y14", "-0.23@502,83#w16", "Altitude@625,43#y14", "  0.08@695,43#w16",
                                   "  0.32@695,63#w16", " -0.65@695,83#w16", "Temp. (degC)@782,83#y14"}
               + baro
        << QStringList();
    // Program type 222 leaves the heave line alone in both boxes, and hbar=2 changes the label in
    // both.
    QTest::newRow("15, heave mode, fine resolution, Tessary program")
        << 15 << "hbar=2 hss=1 pt=222" << QStringList{"427,0,616,87", "620,0,773,87", "777,0,976,87"}
        << QStringList{"Heave@432,43#y14", "0.1235@502,43#w16", "Heave@625,43#y14"}
        << QStringList{"Surge@432,63#y14", "Sway@625,83#y14"};
    // hss=1 refines the motion but not the velocity: surge has three decimals, its velocity still
    // two. The baro frame is drawn without a title.
    QTest::newRow("70: surge/sway, baro box empty")
        << 70 << "hss=1" << QStringList{"427,0,616,87", "620,0,773,87", "777,0,976,87"}
        << QStringList{"0.457@502,63#w16", "  0.32@695,63#w16"} << QStringList{"Baro data@827,20#y14"};

    QTest::newRow("17: altitude") << 17 << "" << QStringList{"792,0,976,87"}
                                  << QStringList{"Altitude (m)@842,40#y14", "0.43@867,63#w16"} << QStringList();
    QTest::newRow("17: heave, fine resolution") << 17 << "hbar=2 hss=1" << QStringList{"792,0,976,87"}
                                                << QStringList{"Heave (m)@842,40#y14", "0.4321@867,63#w16"}
                                                << QStringList();
    // The options are empty as in the first row of format 17, yet the title is "Heave (m)". So
    // this title does not depend on hbar.
    QTest::newRow("18: the sentence's kind") << 18 << "" << QStringList{"792,0,976,87"}
                                             << QStringList{"Heave (m)@842,40#y14", "0.43@867,63#w16"} << QStringList();
    QTest::newRow("19: TSS1") << 19 << "" << QStringList{"596,0,817,87", "821,0,975,87"}
                              << QStringList{QString::fromUtf8("Linear acceleration (m/s²)@599,20#y14"),
                                             "H_Acc@650,48#y14", "V_Acc@650,68#y14", "  0.12@720,48#w16",
                                             " -0.57@720,68#w16", "Heave (cm)@852,40#y14", "0@887,63#w16"}
                              << QStringList();
    // Five decimals, the finest heave in the table. The same 0.12346 reads 0.1235, 0.123 or 0.12
    // in other rows.
    QTest::newRow("34: Seatex") << 34 << "" << QStringList{"792,0,976,87"}
                                << QStringList{"Heave (m)@842,40#y14", "0.12346@860,63#w16"} << QStringList();
    QTest::newRow("55: Simrad") << 55 << "" << QStringList{"792,0,976,87"}
                                << QStringList{"Heave (cm)@842,40#y14", "0@880,63#w16"} << QStringList();
    // Of the two fields that "nan" changes this box shows the heave, and the NaN has to reach the
    // text instead of turning into some integer.
    QTest::newRow("55, NaN heave") << 55 << "nan" << QStringList{"792,0,976,87"}
                                   << QStringList{"nan@880,63#w16"} << QStringList();
    QTest::newRow("56: MRU normal")
        << 56 << "" << QStringList{"692,0,976,87"}
        << QStringList{"Vertical motion@762,20#y14", "Position (m)@700,43#y14", "0.123@890,43#w16",
                       "Velocity (m/s)@700,63#y14", "0.079@890,63#w16",
                       QString::fromUtf8("Acceleration (m/s²)@700,83#y14"), "1.235@890,83#w16"}
        << QStringList();
    // Program type 96 reduces both boxes to their heave line, as it does in format 32.
    QTest::newRow("48: PSMCC") << 48 << "pt=96" << QStringList{"630,0,819,87", "823,0,976,87"}
                               << QStringList{"Heave@635,43#y14", "0.12@705,43#w16", "Heave@828,43#y14",
                                              "  0.08@898,43#w16"}
                               << QStringList{"Surge@635,63#y14"};
    // hss=1 makes no difference to the decimals here, although the same option gives 0.1235 and
    // 0.457 in format 37.
    QTest::newRow("48, surge and sway with two decimals")
        << 48 << "hss=1" << QStringList{"630,0,819,87", "823,0,976,87"}
        << QStringList{"0.12@705,43#w16", "0.46@705,63#w16", "-0.23@705,83#w16", "  0.32@898,63#w16"} << QStringList();

    // Shared by formats 54 and 66. The field width is a minimum: "  0.12" is padded to six
    // characters, while 100512.60 needs nine and is drawn in full from the same x.
    const QStringList waveBoxes = {"Vertical motion (m)@603,20#y14", "Heave@601,43#y14", "  0.12@681,43#w16",
                                   "H_wave@601,63#y14", "  2.35@681,63#w16", "Hs@601,83#y14", "100512.60@681,83#w16",
                                   "Wave parameters@793,20#y14", "Direction (deg)@773,63#y14", "123.46@903,63#w16",
                                   "Period (s)@773,83#y14", "  8.77@903,83#w16"};
    QTest::newRow("54: wave sensor") << 54 << "" << QStringList{"596,0,764,87", "768,0,976,87"} << waveBoxes
                                     << QStringList{"@773,43", "@903,43"};
    // With four decimals the number fills its six characters exactly, so the two leading blanks
    // are gone.
    QTest::newRow("54, fine resolution") << 54 << "hss=1" << QStringList{"596,0,764,87", "768,0,976,87"}
                                         << QStringList{"0.1235@681,43#w16"} << QStringList();
    // Narrower position, velocity and GNSS boxes in front of the wave boxes. The marks keep their
    // spacing of 33, 30 and 27 from the full row, starting at 327 instead of 493.
    QTest::newRow("66: Pelmar")
        << 66 << "" << QStringList{"1,0,190,87", "194,0,317,87", "322,0,441,87", "596,0,764,87", "768,0,976,87"}
        << waveBoxes
               + QStringList{"Position (deg,m)@25,20#y14", "Alt.@5,83#y14", "151.235@60,83#w16",
                             "Velocity (m/s)@200,20#y14", "  1.23@249,43#w16", "GNSS data@333,20#y14", "#Sat@327,43#y14",
                             "14/11@387,43#w16", "GPS@327,63#w10", "GLO@360,63#w10", "Gal@390,63#w10",
                             "Bei@417,63#w10", "Ext.sol.@327,83#y14", "3@397,83#w16"}
        << QStringList();
    QTest::newRow("66, ext_info") << 66 << "ext=1"
                                  << QStringList{"1,0,190,87", "194,0,317,87", "322,0,441,87", "596,0,764,87",
                                                 "768,0,976,87"}
                                  << QStringList{"14/11@387,43#w16"} << QStringList{"Ext.sol.@327,83#y14", "@397,83"};
    // A mixture of sources: absolute and relative position are the numbers of format 11, the
    // velocity is that of format 13. hbar=2 does not change the label.
    QTest::newRow("64: NAV440")
        << 64 << "hbar=2" << QStringList{"502,0,691,87", "695,0,849,87", "853,0,976,87"}
        << QStringList{"Position abs. (deg,m)@509,20#y14", "Alt.@506,83#y14", "55.7500001@561,43#w16",
                       "149.50@561,83#w16", "Position rel. (m)@707,20#y14", "    10.25@750,43#w16",
                       "Velocity (m/s)@859,20#y14", "  1.23@908,43#w16"}
        << QStringList();
    // The position numbers are those shown elsewhere as surge, sway and heave, under other names.
    // "Down" shows the heave of 0.123 with its sign unchanged.
    QTest::newRow("65: PosMon and VelMon")
        << 65 << "" << QStringList{"596,0,785,87", "789,0,976,87"}
        << QStringList{"PosMon (m)@641,20#y14", "Forward@601,43#y14", "0.457@694,43#w16", "Starboard@601,63#y14",
                       "-0.235@694,63#w16", "Down@601,83#y14", "0.123@694,83#w16", "VelMon (m/s)@826,20#y14",
                       "Forward@794,43#y14", " 0.321@894,43#w16", "-0.654@894,63#w16", " 0.079@894,83#w16"}
        << QStringList();
    // The exception codes sit at both ends of an unsigned byte; read as signed, 255 would appear
    // as -1. Heave has four decimals here without hss being set. The two motion boxes leave their
    // third line empty.
    QTest::newRow("73: winch drive, exception codes 0 and 255")
        << 73 << "" << QStringList{"41,0,230,87", "234,0,423,87", "427,0,616,87", "620,0,773,87", "777,0,976,87"}
        << QStringList{"Monitoring point (m)@54,20#y14", "X@46,43#y14", "  1.50@116,43#w16", " -2.25@116,63#w16",
                       "  3.75@116,83#w16", "Exception code@259,20#y14", "TCP Target 1@239,43#y14", "0@379,43#w16",
                       "TCP Target 2@239,63#y14", "255@379,63#w16", "Linear motion (m)@446,20#y14",
                       "Heave@432,43#y14", "0.1235@517,43#w16", "R. Heave@432,63#y14", "0.9877@517,63#w16",
                       "Velocity (m/s)@637,20#y14", "Heave@625,43#y14", "  0.08@695,43#w16", "R.Heave@625,63#y14",
                       " -0.43@695,63#w16"}
               + baro
        << QStringList{"@432,83", "@625,83"};
    QTest::newRow("26: baro only, pressure in six digits, temperature")
        << 26 << "" << kBaroFrame
        << QStringList{"Baro data@827,20#y14", "Press. (Pa)@782,63#y14", "100513@903,63#w16", "Temp. (degC)@782,83#y14",
                       "21.3@903,83#w16"}
        << QStringList{"@782,43", "@903,43"};

    // The frames of format 46 when the last box is not the baro box. The position to GNSS frames
    // are drawn even if their flags are missing.
    const QStringList uddFrames = kNavFrames + QStringList{"777,0,966,87"};
    // Flags 13 and 15 are not set, so the last box goes to the baro data and widens to 976.
    QTest::newRow("46: position, velocity, GNSS, baro")
        << 46 << "flags=8,11,12,19,22,23" << kNavFrames + kBaroFrame
        << QStringList{"Position abs. (deg,m)@7,20#y14", "Alt.@5,83#y14", "151.2346@60,83#w16", "55.7512345@60,43#w16",
                       "    12.35@249,43#w16", "  1.23@407,43#w16", "GNSS data@499,20#y14", "#Sat@493,43#y14",
                       "14/11@553,43#w16", "GPS@493,63#w10", "Bei@583,63#w10", "Ext.sol.@493,83#y14", "3@563,83#w16",
                       "GNSS pos. (m)@623,20#y14", "    10.25@670,43#w16"}
               + baro
        << QStringList{"Linear motion (m)@796,20#y14"};
    // Flag 8 asks for the baro box, but 13 and 15 claim the same space and win. The boxes to the
    // left are framed and stay without titles.
    QTest::newRow("46: heave and surge/sway win over baro")
        << 46 << "flags=8,13,15" << uddFrames
        << QStringList{"Linear motion (m)@796,20#y14", "Heave@782,43#y14", "0.1235@852,43#w16", "Surge@782,63#y14",
                       "0.457@852,63#w16", "Sway@782,83#y14", "-0.235@852,83#w16"}
        << QStringList{"Baro data@827,20#y14", "Position abs. (deg,m)@7,20#y14", "GNSS data@499,20#y14"};
    // The heave line is held free instead of surge moving up into it.
    QTest::newRow("46: surge/sway alone leaves the heave row empty")
        << 46 << "flags=15" << uddFrames << QStringList{"Surge@782,63#y14"} << QStringList{"@782,43", "@852,43"};
    // The title and the marks come with flag 22; the satellite count and the extended status need
    // flags of their own. The next row shows the count with flag 24.
    QTest::newRow("46: GNSS info alone: empty frames, title and marks")
        << 46 << "flags=22" << uddFrames
        << QStringList{"GNSS data@499,20#y14", "GPS@493,63#w10", "GLO@526,63#w10", "Gal@556,63#w10", "Bei@583,63#w10"}
        << QStringList{"#Sat@493,43#y14", "@553,43", "Ext.sol.@493,83#y14"};
    QTest::newRow("46: satellites without the extended status")
        << 46 << "flags=24" << uddFrames << QStringList{"#Sat@493,43#y14", "14/11@553,43#w16"}
        << QStringList{"Ext.sol.@493,83#y14", "@563,83"};
}

// Checks one row in the order background, frames, frame colour, wanted texts, unwanted texts. The
// first failure ends the row, so the message printed belongs to the earliest difference.
void TstMarinePanelLayout::formats()
{
    QFETCH(int, format);
    QFETCH(QString, options);
    QFETCH(QStringList, frames);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    Setup setup(format, options);
    const QStringList placed = setup.draw();
    // The background comes first because anything drawn before it would be painted over. 980 by 91
    // leaves room for the outermost frame corner at 976,87.
    QCOMPARE(placed.first(), QStringLiteral("background@980,91"));
    QCOMPARE(framesOf(placed), frames);
    // framesOf() has cut off the style, so the colour of the frames is checked on the raw entries.
    for (const QString &p : placed)
        if (p.startsWith(QLatin1String("frame@")))
            QVERIFY2(p.endsWith(QLatin1String("#y")), qPrintable(p));
    // On failure the message lists everything drawn, which shows at once whether a text is missing
    // or merely moved.
    for (const QString &want : present)
        QVERIFY2(found(want, placed), qPrintable(want + QStringLiteral(" missing from\n") + placed.join(QLatin1Char('\n'))));
    // An unwanted text is refused in two ways: as an entry or place through found(), and, if it
    // has no "@", as a piece of any entry. A full entry such as "GPS@493,63#w10" excludes just
    // that text in that style.
    for (const QString &not_ : absent)
        QVERIFY2(!found(not_, placed) && !(not_.indexOf(QLatin1Char('@')) < 0 && placed.join(QLatin1Char('\n')).contains(not_)),
                 qPrintable(not_ + QStringLiteral(" drawn in\n") + placed.join(QLatin1Char('\n'))));
}

// Kinds 0 and 1 mean altitude, 2 and 255 heave. 255 is included because it would be -1 as a signed
// byte and fall below 2, on the altitude side.
void TstMarinePanelLayout::verticalPosition_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("longText");
    QTest::newRow("0") << 0 << "Alt." << "Altitude";
    QTest::newRow("1") << 1 << "Alt." << "Altitude";
    QTest::newRow("2") << 2 << "Heave" << "Heave";
    QTest::newRow("255, an unsigned byte") << 255 << "Heave" << "Heave";
}

void TstMarinePanelLayout::verticalPosition()
{
    QFETCH(int, kind);
    QFETCH(QString, shortText);
    QFETCH(QString, longText);
    // The second argument picks the short or the long form. Label and title must agree for each
    // kind, and for heave both forms are the same word.
    QCOMPARE(MarinePanelLayout::verticalPositionLabel(quint8(kind), true), shortText);
    QCOMPARE(MarinePanelLayout::verticalPositionLabel(quint8(kind), false), longText);
    QCOMPARE(MarinePanelLayout::verticalPositionTitle(quint8(kind), true), shortText);
    QCOMPARE(MarinePanelLayout::verticalPositionTitle(quint8(kind), false), longText);
}

// Rows in which not even a frame may appear. Formats 0, 74, 79 and 200 do so on their own, format
// 46 because of its flags.
void TstMarinePanelLayout::backgroundOnly_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("options");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("74") << 74 << "";
    QTest::newRow("79") << 79 << "";
    QTest::newRow("200") << 200 << "";
    QTest::newRow("46 without flags") << 46 << "";
    // The format 46 rows of formats_data() use 8, 11, 12, 13, 15, 19, 22, 23 and 24. Flags outside
    // these nine must not bring up the empty frames.
    QTest::newRow("46 with none of the nine flags") << 46 << "flags=3,5,6,7,27";
}

// Draws on a canvas of its own instead of calling Setup::draw(), because it needs the recorded
// steps with their kind and colour and not the list of texts.
void TstMarinePanelLayout::backgroundOnly()
{
    QFETCH(int, format);
    QFETCH(QString, options);
    Setup setup(format, options);
    PanelRecordingCanvas canvas;
    MarinePanelLayout::draw(canvas, MarinePanelInputs::fromParams(*setup.k.settings(), *setup.k.data()),
                            setup.k.data()->viewCopy());
    // Has to come before the calls of first(): a failed QCOMPARE leaves the function, so an empty
    // list is never accessed.
    QCOMPARE(canvas.steps().size(), 1);
    QCOMPARE(canvas.steps().first().kind, PanelRecordingCanvas::Kind::Background);
    // The extra parentheses keep the commas in the braces from being taken as separators of macro
    // arguments.
    QCOMPARE(canvas.steps().first().colour, (PanelRgb{10, 20, 30}));
}

// The class with Q_OBJECT is defined in this source file, so the output of moc has to be included
// below it.
QTEST_MAIN(TstMarinePanelLayout)
#include "tst_marinepanellayout.moc"
