// The live panel's layouts drawn onto a recording canvas: which texts and frames each format
// draws where, in which colour and font, under the device's settings and the packet's items.
// Entries read "text@x,y#style" (style: colour initial, nominal size, b for bold); a check
// without a style ignores it, "@x,y" stands for anything at that place and a bare text for
// that text anywhere.

#include "decoding/pdata.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/panels/livepanelsample.h"
#include "panels/livepanellayout.h"
#include "panels/panelrecordingcanvas.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// One drawing's inputs. A test builds a Setup, changes whichever member it is about, and then
// calls draw(). Members are public for that reason, and a change made after draw() cannot affect
// the list already returned.
struct Setup
{
    // Settings carry the format and the interface colour, while data carries the device type, wave
    // switch, Mdec and, in statusLines(), the estimator and timing parameters. A value written to
    // the wrong one of the two is not what the layout receives.
    PParam settings;
    PParam data;
    // Braces value-initialise the view, so a test that sets no content flags draws formats 46 and
    // 74 as empty packets.
    PDataView view{};

    // The format and device type are narrowed to one byte, so only 0 to 255 are meaningful. The
    // defaults give device type 0, for which the magnetometer items are drawn, and no wave height.
    explicit Setup(int format, int deviceType = 0, int hsWave = 0)
    {
        // The two records play different parts: the numbers in the boxes come from output, the run
        // state and status lines from current. Starting current from zero keeps runFlag at 0, so
        // the layout tests see no red status lines.
        view.current = zeroPData();
        view.output = livepanelsample::record();
        settings.setU8(ParamOffset::outputDataFormat, quint8(format));
        // The colour takes three consecutive bytes. Three different values are used so that
        // swapped components would fail the comparison with 10, 20, 30 in noLayout().
        settings.setU8(ParamOffset::interfaceColour, 10);
        settings.setU8(ParamOffset::interfaceColour + 1, 20);
        settings.setU8(ParamOffset::interfaceColour + 2, 30);
        data.setU8(ParamOffset::DeviceType, quint8(deviceType));
        data.setU8(ParamOffset::Hs_wave, quint8(hsWave));
        data.setF32(ParamOffset::Mdec, livepanelsample::kMdec);
    }

    // Each call records on a fresh canvas, so two calls on one Setup give two complete lists and
    // not one growing list.
    QStringList draw()
    {
        PanelRecordingCanvas canvas;
        // The inputs are derived from both parameter blocks here, at the time of the call, so
        // every setU8, setU16 or setF32 has to come before draw().
        LivePanelLayout::draw(canvas, LivePanelInputs::fromParams(settings, data), view);
        return canvas.placed();
    }
};

// Keeps what precedes the first '#', so "123.45@110,61#w18b" becomes "123.45@110,61". An entry
// without a style comes back whole.
QString withoutStyle(const QString &entry)
{
    return entry.section(QLatin1Char('#'), 0, 0);
}

// The form of the wanted string selects the comparison, and the order of the tests matters: a
// styled entry also contains '@', and so does a bare place, so the more specific forms are
// recognised first. Each form compares for equality, not for a substring, so "Accel" would not
// find "Accel (g)".
bool found(const QString &want, const QStringList &placed)
{
    for (const QString &p : placed) {
        // With a style the whole entry has to agree, so "0.5@80,185#w16" fails if only the size or
        // colour differs.
        if (want.contains(QLatin1Char('#'))) {
            if (p == want)
                return true;
        } else if (want.startsWith(QLatin1Char('@'))) {
            // Takes the part after the last '@' and compares it with the wanted place less its
            // leading '@'. So "@185,310" is found in "7.25@185,310#w16", whatever the text is.
            if (withoutStyle(p).section(QLatin1Char('@'), -1) == want.mid(1))
                return true;
        } else if (want.contains(QLatin1Char('@'))) {
            // Text and place without style: "24.12@185,330" matches in any colour or font.
            if (withoutStyle(p) == want)
                return true;
        } else if (withoutStyle(p).section(QLatin1Char('@'), 0, -2) == want) {
            // Everything before the last '@' is the text, so a text that itself holds an '@' stays
            // whole. The word "value" finds a value frame this way, wherever it stands, which lets
            // a test assert that no such frame was drawn.
            return true;
        }
    }
    return false;
}

// The frames of a drawing in their order.
QStringList framesOf(const QStringList &placed)
{
    QStringList out;
    // Including the '@' in the prefix keeps out longer texts that merely begin with one of these
    // words.
    for (const QString &p : placed)
        if (p.startsWith(QLatin1String("frame@")) || p.startsWith(QLatin1String("value@")))
            out << p;
    return out;
}

// Picks the status lines by their style alone, red at size 16 in bold, and drops that style since
// it is the same for all of them. Drawing order is kept, so a comparison of the result also
// catches extra, missing or reordered lines.
QStringList redLines(const QStringList &placed)
{
    QStringList out;
    for (const QString &p : placed)
        if (p.endsWith(QLatin1String("#r16b")))
            out << withoutStyle(p);
    return out;
}

// Returns all entries at one place with their styles, so a comparison with a one-element list also
// proves that nothing else was drawn over that spot. Frames carry four coordinates and therefore
// never match a two-number place.
QStringList textsAt(const QStringList &placed, const QString &at)
{
    QStringList out;
    for (const QString &p : placed)
        if (withoutStyle(p).section(QLatin1Char('@'), -1) == at)
            out << p;
    return out;
}

// Frames are given by two opposite corners, left, top, right, bottom, not by a corner and a size.
// Neighbouring boxes leave 4 units between them: box 1 ends at 123 and box 2 starts at 127, and
// 248 to 252 and 353 to 357 follow the same step.
const QString B1 = QStringLiteral("frame@0,2,376,123#y");
// B1N and BQ are box 1 split in two for the quaternion beside the angles: the first ends at 231
// and the second starts at 235.
const QString B1N = QStringLiteral("frame@0,2,231,123#y");
const QString BQ = QStringLiteral("frame@235,2,376,123#y");
const QString B2 = QStringLiteral("frame@0,127,376,248#y");
const QString B3 = QStringLiteral("frame@0,252,376,353#y");
// The split form of box 3, used where temperatures stand on the left and the additional values on
// the right.
const QString B3L = QStringLiteral("frame@0,252,199,353#y");
const QString B3R = QStringLiteral("frame@203,252,376,353#y");
const QString B4 = QStringLiteral("frame@0,357,376,487#y");
// A value frame starts 2 units left of the column it surrounds: 108 for values drawn at 110, 78
// for 80, 158 for 160 and 140 for 142. Moving a column therefore means moving its frame too.
const QString V108 = QStringLiteral("value@108,42,182,102#c");
const QString V78 = QStringLiteral("value@78,42,152,102#c");
const QString V158 = QStringLiteral("value@158,42,232,102#c");
// Same left edge as V158 but 8 units wider, used by format 64 alone.
const QString V158W = QStringLiteral("value@158,42,240,102#c");
const QString VM = QStringLiteral("value@140,42,236,102#c");
// Starts 20 units lower than VM because format 56 draws no yaw line, so its first value stands at
// 81 and not at 61.
const QString VM62 = QStringLiteral("value@140,62,236,102#c");

} // namespace

// The class has no data members: each test and each data row builds its own Setup, so no state
// passes from one to the next. QtTest calls the slot with the _data suffix first to fill the table
// and then runs the test of the same name once per row.
class TstLivePanelLayout : public QObject
{
    Q_OBJECT
private slots:
    void dispatch_data();
    void dispatch();
    void noLayout();
    void layouts_data();
    void layouts();
    void statusLines_data();
    void statusLines();
    void ofcState_data();
    void ofcState();
    void positionTypeText_data();
    void positionTypeText();
    void alignmentPacketLimit_data();
    void alignmentPacketLimit();
    void unusualValues();
    void latin1Units();
};

// Each id with a layout: its title and the frames of its layout family, in drawing order.
void TstLivePanelLayout::dispatch_data()
{
    // QFETCH looks columns up by name and type, and the values of a row are streamed in the order
    // of these declarations. A renamed, retyped or moved column has to be changed in the test
    // function and in every row as well.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("frames");
    // A plain aggregate, so the table below can be written with braces and can mix the named frame
    // lists with lists spelled out for a single format.
    struct Row
    {
        int id;
        const char *title;
        QStringList frames;
    };
    // The lists are compared element by element, so the order inside each is the expected drawing
    // order: a value frame comes right after the box that holds it.
    const QStringList adc{B1, V108, B2, B3L, B3R, B4};
    const QStringList quaternion{B1, V158, B2, B3, B4};
    // Only the angles are shown, so neither the sensor box nor the additional box is framed.
    const QStringList orientationOnly{B1, V158, B4};
    const QStringList singleColumn{B1, V158, B3, B4};
    // o1 and o2 frame the same boxes and differ only in the value column, at 108 or at 78. The
    // narrower position leaves room for a third column, such as the GNSS one of formats 43 and 53.
    const QStringList o1{B1, V108, B2, B3, B4};
    const QStringList o2{B1, V78, B2, B3, B4};
    // The quaternion box is drawn after the value frame of the left half, before box 2.
    const QStringList o3{B1N, V78, BQ, B2, B3, B4};
    // The frames equal those of the quaternion list. The families differ in what stands inside the
    // boxes, which layouts() checks with formats 2 and 21.
    const QStringList centre{B1, V158, B2, B3, B4};
    const QStringList bare{B1, B2, B3, B4};
    // The 65 ids here and the ids listed in noLayout() must together cover a byte. A new layout
    // needs a row here, removal from that list and a higher count there.
    const Row rows[] = {
        {0, "AHRS ADC Data", adc},
        {2, "AHRS Quaternion Data", quaternion},
        {3, "AHRS Calibrated Data", o1},
        {4, "AHRS NMEA", singleColumn},
        {6, "Main data", {B1, V108, B3, B4}},
        {11, "TELV Sensors output data", adc},
        {12, "TELV ADC Data", adc},
        {13, "TELV OPVT output data", o1},
        {14, "TELV Minimal output data", singleColumn},
        {15, "Tessary ADC Data", adc},
        {16, "Tessary Calibrated data", o1},
        {17, "Tessary Minimal output data", o1},
        {18, "Tessary NMEA", singleColumn},
        {19, "TSS1", orientationOnly},
        {20, "TELV NMEA", singleColumn},
        {21, "INS Sensors NMEA", centre},
        {24, "TELV QPVT output data", o3},
        {25, "Tessary Quaternion data", o3},
        {26, "IMU ADC Data", {B1, B2, B3L, B3R, B4}},
        {27, "IMU Calibrated Data", bare},
        {28, "IMU NMEA", bare},
        {29, "TELV OPVT2A output data", o2},
        {30, "TELV OPVT2AHR output", o2},
        {31, "TELV OPVT2AW output data", o2},
        {32, "TELV OPVTHSS output data", o2},
        {33, "TSS1+HEHDT", orientationOnly},
        {34, "Seatex 019", orientationOnly},
        {35, "IMU GA Data", bare},
        {36, "TELV OPVTAD output data", o2},
        {37, "TELV OPVTHSSHR output", o2},
        {38, "Tessary Calibrated HR data", o1},
        {39, "IMU Orientation", o1},
        {40, "TELV OPVT Short output", o1},
        {41, "AHRS Calibrated HR Data", o1},
        {42, "TELV OPVT Raw IMU output", {B1, V108, B2, B4}},
        {43, "TELV OPVT GNSSext", o2},
        {44, "IMU Platform Stabilization", centre},
        {45, "SPAN RawIMU", bare},
        {46, "User Defined Data", bare},
        {47, "IMU TGA Data", bare},
        {48, "PSMCC", centre},
        {49, "Cobham UAV 200 Satcom", centre},
        {50, "PRDID", centre},
        {51, "TELV Mag. Alignment data", bare},
        {52, "Seatex 014", bare},
        {53, "TELV OPVT GNSSext_2", o2},
        {54, "WS", o1},
        {55, "Simrad EM3000", centre},
        {56, "MRU Normal 85", {B1, VM62, B2, B3, B4}},
        {57, "IMU GAm Data", bare},
        {64, "Nav440", {B1, V158W, B2, B3, B4}},
        {65, "MRU Normal 10", {B1, VM, B2, B3, B4}},
        {66, "Pelmar", o2},
        {67, "Harvel GA Data", bare},
        {68, "MRU Normal 37", {B1, VM, B2, B3, B4}},
        {69, "MRU Normal 0E", {B1, VM, B2, B3, B4}},
        {70, "MRU Calibrated HR data", o1},
        {71, "Seatex 010", orientationOnly},
        {72, "IMU GAM Data", bare},
        {73, "ABB Smart Winch Drive", o1},
        {74, "Selectable Data Packet", bare},
        {75, "Seatex PR", orientationOnly},
        {76, "IMU Quaternion Data", quaternion},
        {77, "AHRS Clb. and Aiding Data", o1},
        {78, "Triskel-200", bare},
    };
    // The row is named by its id, so a failure report shows the format directly.
    for (const Row &r : rows)
        QTest::addRow("%d", r.id) << r.id << QString::fromLatin1(r.title) << r.frames;
}

// Runs each format with device type 0 and an empty packet. That is why formats 46 and 74 expect
// only the bare boxes here, although items in their packets add more in layouts().
void TstLivePanelLayout::dispatch()
{
    QFETCH(int, format);
    QFETCH(QString, title);
    QFETCH(QStringList, frames);
    Setup s(format);
    const QStringList placed = s.draw();
    // The background has to come first, as anything drawn before it would be painted over.
    QCOMPARE(placed.first(), QStringLiteral("background@380,491"));
    // The two lookup functions are asked about the same id as the drawing, so the three cannot
    // drift apart unnoticed.
    QVERIFY(LivePanelLayout::hasLayout(format));
    QCOMPARE(LivePanelLayout::title(format), title);
    // The title is the one white text of the format box's first line.
    QCOMPARE(textsAt(placed, QStringLiteral("5,395")), QStringList{title + QStringLiteral("@5,395#w14")});
    QCOMPARE(framesOf(placed), frames);
    // These two captions belong to box 4, the one box besides box 1 that every frame list
    // contains, so they are expected for each format.
    QVERIFY(placed.contains(QStringLiteral("Output data format:@5,375#y14")));
    QVERIFY(placed.contains(QStringLiteral("Mode:@256,375#y14")));
}

// Every other id draws the background alone, in the interface colour.
void TstLivePanelLayout::noLayout()
{
    // The gaps between the ids that have a layout. The loop below adds 79 to 255, giving 14 + 177
    // = 191 ids.
    QList<int> without = {1, 5, 7, 8, 9, 10, 22, 23, 58, 59, 60, 61, 62, 63};
    for (int id = 79; id <= 255; ++id)
        without << id;
    // Counts the ids not listed above: 256 - 191 = 65. An id dropped from or added to the list by
    // mistake changes the count even if its own drawing passes.
    int withLayout = 0;
    for (int id = 0; id <= 255; ++id) {
        Setup s(id);
        // With the run flag set a format with a layout would draw its alignment line, so the
        // single step expected below also shows that no status text appears for the other ids.
        s.view.current.runFlag = 1;
        // The canvas is used directly and not through Setup::draw(), because the kind and colour
        // of a step are needed and the background's text entry carries no colour.
        PanelRecordingCanvas canvas;
        LivePanelLayout::draw(canvas, LivePanelInputs::fromParams(s.settings, s.data), s.view);
        if (!without.contains(id)) {
            ++withLayout;
            continue;
        }
        QVERIFY2(!LivePanelLayout::hasLayout(id), qPrintable(QString::number(id)));
        QCOMPARE(canvas.steps().size(), 1);
        QCOMPARE(canvas.steps().first().kind, PanelRecordingCanvas::Kind::Background);
        // The inner parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas of the initialiser would otherwise split the macro's argument.
        QVERIFY(canvas.steps().first().colour == (PanelRgb{10, 20, 30}));
    }
    // The rows of the dispatch table and these ids cover 0 to 255 once.
    QCOMPARE(withLayout, 65);
}

// Each row names fragments that must be drawn and fragments that must not, in the forms found()
// accepts. The lists are samples and not complete drawings; the absent ones carry the proof that a
// device type or packet item removes something.
void TstLivePanelLayout::layouts_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("hsWave");
    // Items for format 46, given as packet ids. They go through setFromId(), unlike the kinds of
    // the next column, which are used as flag numbers directly. Rows for other formats leave both
    // lists empty.
    QTest::addColumn<QList<int>>("uddIds");
    QTest::addColumn<QList<int>>("vapkKinds");
    QTest::addColumn<QStringList>("present");
    // None of these fragments carries a style. With one, an unwanted text drawn in a different
    // font would go unnoticed.
    QTest::addColumn<QStringList>("absent");
    using L = QList<int>;
    using S = QStringList;

    // Orientation and sensors: O1, S1, A1.
    QTest::newRow("13 O1 S1 A1") << 13 << 0 << 0 << L{} << L{}
        << S{"Orientation angles (deg)@95,20#y14", "TELV@110,40#y14", "Mag/Acc@195,40#y14", "Heading@5,60#y14",
             "Pitch@5,80#y14", "Roll@5,100#y14", "123.45@110,61#w18b", "-1.25@110,81#w18b", "2.50@110,101#w18b",
             "121.00@195,60#w16", "1.50@195,80#w16", "2.75@195,100#w16",
             "Sensors output@120,145#y14", "Rate (deg/s)@30,165#y14", "Accel (g)@155,165#y14", "Magn (nT)@240,165#y14",
             "X@5,185#y14", "Y@5,205#y14", "Z@5,225#y14", "Total magnetic field:@75,245#y14",
             "0.5@80,185#w16", "-0.3@80,205", "1.8@80,225", "0.012@155,185#w16", "-0.034@155,205", "0.998@155,225",
             "48124@250,185#w16", "-1200@250,205", "30000@250,225", "56789@250,245#w16",
             "Additional@120,270#y14", "Temperature (°C)@5,290#y14", "25.4@185,290#w16", "Mdec (deg)@5,310",
             "7.25@185,310#w16", "Vinp (V)@5,330", "24.12@185,330#w16"}
        << S{"Wave Hs (m)", "@185,350", "GNSS"};
    // The wave height takes a fifth line at 350, below Vinp. The row before has the switch off and
    // expects that place to be empty.
    QTest::newRow("13 wave height") << 13 << 0 << 1 << L{} << L{}
        << S{"Wave Hs (m)@5,350#y14", "1.75@185,350#w16"} << S{};
    // The wave switch is on here as well, but this format has no such line and must ignore it.
    QTest::newRow("3 no wave height") << 3 << 0 << 1 << L{} << L{} << S{"25.4@185,290"} << S{"Wave Hs (m)"};
    QTest::newRow("54 own wave format") << 54 << 0 << 1 << L{} << L{} << S{"24.12@185,330"} << S{"Wave Hs (m)"};
    QTest::newRow("66 own wave format") << 66 << 0 << 0 << L{} << L{} << S{"24.12@185,330"} << S{"Wave Hs (m)"};
    // Device type 5 loses the heading of the second column, the magnetometer column, the total
    // field and Mdec. The lines left are not closed up: Vinp stays at 330 with 310 empty.
    QTest::newRow("13 QUELLM") << 13 << 5 << 0 << L{} << L{}
        << S{"Mag/Acc@195,40", "1.50@195,80", "2.75@195,100", "Rate (deg/s)@30,165", "Accel (g)@155,165",
             "Temperature (°C)@5,290", "Vinp (V)@5,330", "24.12@185,330"}
        << S{"@195,60", "Magn (nT)", "Total magnetic field:", "48124", "56789", "Mdec (deg)", "@185,310"};
    QTest::newRow("13 VG") << 13 << 2 << 0 << L{} << L{} << S{"1.50@195,80"} << S{"@195,60", "Magn (nT)", "Mdec (deg)"};
    // The minus sign is part of the compared text, so "-1.50@195,80" does not satisfy a search for
    // "1.50@195,80" and both lists can hold at once. The next row is the counterpart with the
    // plain sign.
    QTest::newRow("73 negated accelerometer pitch") << 73 << 0 << 0 << L{} << L{} << S{"-1.50@195,80#w16"} << S{"1.50@195,80"};
    QTest::newRow("3 plain accelerometer pitch") << 3 << 0 << 0 << L{} << L{} << S{"1.50@195,80#w16"} << S{};
    // The angles move to the left half, so their title stands at 15 and no longer at 95, which the
    // absent place confirms.
    QTest::newRow("24 O3 quaternion beside") << 24 << 0 << 0 << L{} << L{}
        << S{"Orientation angles (deg)@15,20#y14", "TELV@80,40", "123.45@80,61#w18b", "Mag/Acc@155,40",
             "121.00@155,60", "1.50@155,80", "Quaternion@260,20#y14", "1.0000@275,42#w16", "0.0125@275,62",
             "-0.0200@275,82", "0.5000@275,102"}
        << S{"@95,20"};
    QTest::newRow("43 O2 S4 A3") << 43 << 0 << 0 << L{} << L{}
        << S{"TELV@80,40", "123.45@80,61#w18b", "Mag/Acc@155,40", "121.00@155,60#w16", "GNSS@240,40#y14",
             "45.50@240,60#w16", "Angle pos. type@240,100#y14", "narrow_int@240,120#w14",
             "Rate (deg/s)@30,165", "Accel (g)@175,165", "Magn (nT)@280,165", "0.520000@35,185",
             "0.012000@170,185", "48124@290,185", "Total magnetic field:@75,245", "56789@290,245",
             "Temperature (°C)@5,290", "25.40@185,290", "Mdec (deg)@5,310", "7.25@185,310"}
        << S{"Vinp (V)", "Wave Hs (m)"};
    // The device type removes the magnetometer heading at 155,60, but the GNSS heading at 240,60
    // does not depend on it and has to stay.
    QTest::newRow("53 VG keeps the GNSS column") << 53 << 2 << 0 << L{} << L{}
        << S{"GNSS@240,40", "45.50@240,60", "narrow_int@240,120", "Rate (deg/s)@30,165"}
        << S{"@155,60", "Magn (nT)", "Mdec (deg)"};
    QTest::newRow("44 O4 S5 A3") << 44 << 0 << 0 << L{} << L{}
        << S{"Yaw@5,60#y14", "TELV@160,40", "123.45@160,61#w18b", "Rate (deg/s)@135,165", "0.5@165,185",
             "1.8@165,225", "25.40@185,290"}
        << S{"Heading", "Mag/Acc", "Accel (g)"};
    // This layout has no Mdec line at all, so Vinp moves up to 310. Compare format 13 on device
    // type 5, where the line exists but is left empty.
    QTest::newRow("27 O5 S1 A2") << 27 << 0 << 0 << L{} << L{}
        << S{"Rate (deg/s)@30,165", "Magn (nT)@240,165", "Temperature (°C)@5,290", "25.4@185,290", "Vinp (V)@5,310",
             "24.12@185,310"}
        << S{"TELV", "Heading", "Orientation angles (deg)", "@185,330", "Mdec (deg)"};
    // Box 3 is framed for this format, as the dispatch table shows, yet nothing is written in it.
    QTest::newRow("40 S2 A5") << 40 << 0 << 0 << L{} << L{}
        << S{"Rate (deg/s)@30,165", "Accel (g)@155,165", "0.5@80,185", "0.012@155,185"}
        << S{"Magn (nT)", "Additional", "Total magnetic field:", "Temperature (°C)"};
    // The heading says m/s² while the number is the same 0.012 that format 13 shows under g: the
    // layouts change caption and decimals, not the value.
    QTest::newRow("42 S3 and no box 3") << 42 << 0 << 0 << L{} << L{}
        << S{"Rate (deg/s)@60,165", "Accel (m/s²)@200,165", "0.5200@80,185", "0.0120@225,185"}
        << S{"Additional", "Temperature (°C)"};
    // The rate and acceleration values reappear here as increments with eight decimals.
    QTest::newRow("45 S6 increments") << 45 << 0 << 0 << L{} << L{}
        << S{"Angl.incr. (deg)@42,165", "Vel.incr. (m/s)@230,165", "0.52000000@45,185", "0.01200000@230,185"}
        << S{"TELV", "Rate (deg/s)"};
    // The internal and external columns have values of their own, different from the 0.012 of the
    // ordinary accelerometer, so reading the wrong field would show.
    QTest::newRow("51 S7 alignment accelerations") << 51 << 0 << 0 << L{} << L{}
        << S{"Internal (g)@45,165", "External (g)@230,165", "0.001000@45,185", "-0.002000@45,205", "0.999000@45,225",
             "0.001500@230,185", "-0.002500@230,205", "0.998500@230,225"}
        << S{"Rate (deg/s)"};
    // Unlike formats 13 and 53, this one keeps its magnetometer items on device type 2. Its
    // temperature also stands on the second line, 310, with 290 empty.
    QTest::newRow("72 S8 magnetic items on a VG device") << 72 << 2 << 0 << L{} << L{}
        << S{"Accel (m/s²)@155,165", "Magn (nT)@270,165", "0.012@165,185", "48124@280,185",
             "Total magnetic field:@105,245", "56789@280,245", "Temperature (°C)@5,310", "25.4@185,310"}
        << S{"@5,290", "@185,290"};
    QTest::newRow("57 A4 second line") << 57 << 0 << 0 << L{} << L{} << S{"Temperature (°C)@5,310"} << S{"@5,290"};

    // Sensors and ADC.
    QTest::newRow("11 sensors") << 11 << 0 << 0 << L{} << L{}
        << S{"TELV@110,40", "123.45@110,61#w18b", "121.00@195,60", "Rate (deg/s)@20,165", "Accel (g)@155,165",
             "Magn (nT)@240,165", "0.5@80,185", "0.012@155,185", "48124@250,185", "56789@250,245",
             "Temperatures (°C)@7,270#y14", "Gyro@10,290", "Acc@75,290", "Mag@140,290", "30.1@10,310",
             "30.3@10,350", "25.4@75,310", "26.5@75,330", "27.5@75,350", "28.1@140,310", "28.3@140,350",
             "Additional@245,270", "Mdec (deg)@207,290", "7.25@310,290", "Vinp (V)@207,310", "24.12@310,310",
             "Vstab (V)@207,330", "5.061@310,330"}
        << S{};
    // The temperature block follows the device too: the Mag column disappears while Gyro and Acc
    // stay, and Vinp and Vstab keep their lines under the empty Mdec line.
    QTest::newRow("11 QUELLM") << 11 << 5 << 0 << L{} << L{}
        << S{"123.45@110,61", "1.50@195,80", "Gyro@10,290", "Acc@75,290", "Vinp (V)@207,310", "Vstab (V)@207,330"}
        << S{"@195,60", "Magn (nT)", "Total magnetic field:", "Mag", "@140,310", "Mdec (deg)"};
    // The bare word "value" in the absent list asserts that no value frame is drawn at any place.
    QTest::newRow("26 no orientation") << 26 << 0 << 0 << L{} << L{}
        << S{"Magn (nT)@240,165", "Mag@140,290", "Vinp (V)@207,310"}
        << S{"TELV", "Heading", "123.45", "Mdec (deg)", "value"};

    // Orientation only and quaternion.
    QTest::newRow("2 quaternion") << 2 << 0 << 0 << L{} << L{}
        << S{"TELV@160,40", "123.45@160,61#w18b", "Quaternion of orientation@85,145#y14", "Lk0@5,165", "Lk3@5,225",
             "1.0000@160,165#w16", "0.5000@160,225", "Temperature (°C)@5,290", "25.4@185,290", "Mdec (deg)@5,310",
             "7.25@185,310", "Vinp (V)@5,330", "24.12@185,330"}
        << S{"Mag/Acc"};
    // Only Mdec goes; the line at 310 stays empty and Vinp remains at 330.
    QTest::newRow("76 quaternion on VG") << 76 << 2 << 0 << L{} << L{}
        << S{"Vinp (V)@5,330", "24.12@185,330"} << S{"Mdec (deg)", "@185,310"};
    QTest::newRow("19 orientation only") << 19 << 0 << 0 << L{} << L{}
        << S{"Heading@5,60", "123.45@160,61#w18b", "-1.25@160,81", "2.50@160,101"}
        << S{"Sensors output", "Additional", "Mag/Acc"};
    // The heading line is left blank. Pitch and roll keep 81 and 101, the places they have when a
    // heading is shown.
    QTest::newRow("75 no heading") << 75 << 0 << 0 << L{} << L{}
        << S{"Pitch@5,80", "-1.25@160,81#w18b", "Roll@5,100"} << S{"Heading", "@160,61", "@5,60"};

    // Single column, main data, INS sensors NMEA.
    QTest::newRow("14 single column") << 14 << 0 << 1 << L{} << L{}
        << S{"123.45@160,61#w18b", "Temperature (°C)@5,290", "25.4@185,290", "Mdec (deg)@5,310", "Vinp (V)@5,330"}
        << S{"Sensors output", "Wave Hs (m)"};
    QTest::newRow("20 QUELLM") << 20 << 5 << 0 << L{} << L{} << S{"Vinp (V)@5,330"} << S{"Mdec (deg)", "@185,310"};
    // The same readings as in format 13 with other decimals: 0.52 where that one shows 0.5, and
    // 0.0120 where it shows 0.012.
    QTest::newRow("21 INS sensors") << 21 << 0 << 0 << L{} << L{}
        << S{"TELV@160,40", "Rate (deg/s)@30,165", "Accel (g)@155,165", "0.52@80,185", "-0.27@80,205",
             "1.76@80,225", "0.0120@155,185", "-0.0340@155,205", "0.9980@155,225", "25.4@185,290",
             "7.25@185,310", "24.12@185,330"}
        << S{"Magn (nT)"};
    QTest::newRow("6 main data") << 6 << 0 << 0 << L{} << L{}
        << S{"TELV@110,40", "123.45@110,61#w18b", "Temperature (°C)@5,290", "7.25@185,310"}
        << S{"Sensors output", "Mag/Acc", "Rate (deg/s)"};
    QTest::newRow("6 VG") << 6 << 2 << 0 << L{} << L{} << S{"Vinp (V)@5,330"} << S{"Mdec (deg)", "@185,310"};

    // Other makers.
    QTest::newRow("64 Nav440") << 64 << 0 << 0 << L{} << L{}
        << S{"Heading@5,60", "123.45@160,61#w18b", "Rate (deg/s)@135,165", "0.520@150,185#w16", "-0.270@150,205"}
        << S{"Additional", "Accel (g)"};
    QTest::newRow("49 yaw") << 49 << 0 << 0 << L{} << L{}
        << S{"Yaw@5,60", "123.45@160,61", "Rate (deg/s)@135,165"} << S{"Heading"};
    // Accelerations take the very place where format 49 draws its rates, so the heading is what
    // tells the two apart.
    QTest::newRow("48 yaw and accelerations") << 48 << 0 << 0 << L{} << L{}
        << S{"Yaw@5,60", "Accel (m/s²)@135,165", "0.012@160,185", "0.998@160,225"} << S{"Heading", "Rate (deg/s)"};
    // Boxes 2 and 3 are framed but empty, and the missing "X" shows that not even the axis labels
    // are written.
    QTest::newRow("55 orientation alone") << 55 << 0 << 0 << L{} << L{}
        << S{"Heading@5,60", "123.45@160,61"} << S{"Sensors output", "X"};
    QTest::newRow("52 no values") << 52 << 0 << 0 << L{} << L{}
        << S{"Seatex 014@5,395"} << S{"TELV", "Sensors output", "Additional", "X"};
    QTest::newRow("78 rotation rates") << 78 << 0 << 0 << L{} << L{}
        << S{"Rotation rate (deg/s)@120,170#y14", "X@5,205", "Y@5,225", "12.500@170,205#w16", "-3.250@170,225"}
        << S{"TELV", "Sensors output", "Z", "@5,185"};

    // MRU Normal.
    QTest::newRow("56 MRU 85") << 56 << 0 << 0 << L{} << L{}
        << S{"Orientation angles (rad)@95,20#y14", "TELV@160,40", "Pitch@5,80", "-0.02182@142,81#w18b",
             "0.10000@142,101#w18b", "AngRate (rad/s)@60,165", "AngAcc (rad/s²)@220,165", "Roll@5,205",
             "Pitch@5,225", "1.76000@95,205", "-0.27000@95,225", "0.99800@250,205", "-0.03400@250,225"}
        << S{"Yaw", "@142,61", "@5,185"};
    // Angles are in radians here: 123.45 degrees times pi/180 gives 2.15461. The accelerations are
    // reordered as well: with X 0.012, Y -0.034 and Z 0.998, the rows Roll, Pitch and Yaw show Y,
    // X and Z.
    QTest::newRow("65 MRU 10") << 65 << 0 << 0 << L{} << L{}
        << S{"Yaw@5,60", "2.15461@142,61#w18b", "AccMon (m/s²)@135,155", "Roll@5,185", "Pitch@5,205", "Yaw@5,225",
             "-0.0340@160,185", "0.0120@160,205", "0.9980@160,225"}
        << S{"Sensors output"};
    // The same Y, X, Z order applies to both columns: Forward, Starboard and Down show the rates
    // -0.27, 0.52 and 1.76, where format 13 lists X 0.5, Y -0.3 and Z 1.8.
    QTest::newRow("68 MRU 37") << 68 << 0 << 0 << L{} << L{}
        << S{"VelAng (rad/s)@80,155", "AccMon (m/s²)@220,155", "Forward@5,185", "Starboard@5,205", "Down@5,225",
             "-0.27000@110,185", "0.52000@110,205", "1.76000@110,225", "-0.0340@255,185", "0.0120@255,205",
             "0.9980@255,225"}
        << S{"Roll@5,185"};
    // Box 2 is framed for this format but stays without title or values.
    QTest::newRow("69 MRU 0E") << 69 << 0 << 0 << L{} << L{} << S{"0.10000@142,101"} << S{"AccMon (m/s²)", "Sensors output"};

    // User-defined data: the rows follow the items of the packet.
    QTest::newRow("udd nothing") << 46 << 0 << 0 << L{} << L{}
        << S{"User Defined Data@5,395"} << S{"Orientation angles (deg)", "Sensors output", "Additional", "value"};
    // A quaternion alone is enough for the three angles to be drawn. They have three decimals
    // here, "123.450", so the value frame is 84 units wide and not 74.
    QTest::newRow("udd quaternion only") << 46 << 0 << 0 << L{9} << L{}
        << S{"Orientation angles (deg)@95,20", "TELV@80,40", "Heading@5,60", "value@78,42,162,102#c",
             "123.450@80,61#w16", "-1.250@80,81#w16", "2.500@80,101#w16", "Quaternion of orientation@120,145",
             "Lk0@5,165", "1.0000@80,165#w16", "0.5000@80,225"}
        << S{"Mag/Acc", "Sensors output", "Additional"};
    QTest::newRow("udd orientation") << 46 << 0 << 0 << L{7} << L{}
        << S{"value@78,42,162,102#c", "123.450@80,61#w16"} << S{"Mag/Acc", "Sensors output"};
    // The accelerometer yields pitch and roll but no heading, so the place 195,60 must be empty.
    // Without an orientation item there is no value column or frame either, although the TELV
    // caption is still drawn.
    QTest::newRow("udd accelerometer only") << 46 << 0 << 0 << L{34} << L{}
        << S{"Orientation angles (deg)@95,20", "TELV@80,40", "Mag/Acc@195,40", "1.50@195,80#w16", "2.75@195,100",
             "Sensors output@120,145", "Accel (g)@170,165", "0.012000@170,185"}
        << S{"value", "@80,61", "@195,60", "Rate (deg/s)", "Magn (nT)"};
    QTest::newRow("udd magnetometer") << 46 << 0 << 0 << L{36} << L{}
        << S{"Magn (nT)@280,165", "48124@290,185", "Total magnetic field:@75,245", "56789@290,245",
             "Additional@120,270", "Mdec (deg)@5,310", "7.25@185,310"}
        << S{"TELV", "Rate (deg/s)", "Temperature (°C)"};
    // The second heading needs both items: each of them alone leaves it out, as the rows before
    // show for the accelerometer.
    QTest::newRow("udd magnetometer and accelerometer") << 46 << 0 << 0 << L{34, 36} << L{}
        << S{"121.00@195,60#w16", "Accel (g)@170,165", "Magn (nT)@280,165"} << S{};
    // The device type cancels the packet's only item, and the drawing falls back to that of an
    // empty packet, with the title still in place.
    QTest::newRow("udd magnetometer on VG") << 46 << 2 << 0 << L{36} << L{}
        << S{"User Defined Data@5,395"} << S{"Magn (nT)", "Mdec (deg)", "Additional", "Sensors output"};
    // Both items claim box 2 and the quaternion wins: the rates are not drawn although the packet
    // has them.
    QTest::newRow("udd quaternion and gyro") << 46 << 0 << 0 << L{9, 32} << L{}
        << S{"Quaternion of orientation@120,145"} << S{"Rate (deg/s)", "Sensors output"};
    // Each additional value keeps a fixed line. With no magnetometer the Mdec line at 310 is
    // blank, and nothing below it moves up.
    QTest::newRow("udd gyro and housekeeping") << 46 << 0 << 0 << L{32, 80, 81, 82} << L{}
        << S{"Sensors output@120,145", "Rate (deg/s)@30,165", "0.52000@35,185", "-0.27000@35,205",
             "Temperature (°C)@5,290", "25.4@185,290", "Vinp (V)@5,330", "24.12@185,330", "Vstab (V)@5,350",
             "5.061@185,350"}
        << S{"Accel (g)", "Mdec (deg)", "@185,310", "TELV"};
    // The filtered rates stand under the same heading and in the same column as the plain ones, so
    // only the numbers show which record field was read.
    QTest::newRow("udd filtered gyro alone") << 46 << 0 << 0 << L{41} << L{}
        << S{"Rate (deg/s)@30,165", "0.12500@35,185", "-0.06250@35,205", "0.03125@35,225"} << S{"0.52000"};

    // Selectable packet: item kinds 0 temperature, 1 status and Vinp, 2 accelerometer, 3 gyro.
    QTest::newRow("vapk gyro and temperature") << 74 << 0 << 0 << L{} << L{3, 0}
        << S{"Rate (deg/s)@135,165", "0.52000@145,185", "Additional@120,270", "Temperature (°C)@5,290", "25.4@185,290"}
        << S{"Orientation angles (deg)", "Vinp (V)", "Accel (g)", "Pitch"};
    // With no orientation column the second column moves from 195 to 150, and its values from 195
    // to 165.
    QTest::newRow("vapk accelerometer only") << 74 << 0 << 0 << L{} << L{2}
        << S{"Accel (g)@150,165", "0.012000@140,185", "Orientation angles (deg)@95,20", "Mag/Acc@150,40", "Pitch@5,80",
             "Roll@5,100", "1.50@165,80#w16", "2.75@165,100"}
        << S{"Heading", "value", "Rate (deg/s)", "Additional"};
    // With both items in the packet the columns move apart: the rate heading goes from 135 to 70
    // and the acceleration heading from 150 to 220.
    QTest::newRow("vapk gyro and accelerometer") << 74 << 0 << 0 << L{} << L{3, 2}
        << S{"Rate (deg/s)@70,165", "0.52000@80,185", "Accel (g)@220,165", "0.012000@210,185"} << S{};
    QTest::newRow("vapk status and Vinp") << 74 << 0 << 0 << L{} << L{1}
        << S{"Vinp (V)@5,330", "24.12@185,330"} << S{"Temperature (°C)", "@185,310", "Sensors output"};
}

// The drawing is made once, after the flags are set, and all fragments are searched in that one
// list. A failure message includes the whole list, so a shifted coordinate can be read off
// directly.
void TstLivePanelLayout::layouts()
{
    QFETCH(int, format);
    QFETCH(int, deviceType);
    QFETCH(int, hsWave);
    QFETCH(QList<int>, uddIds);
    QFETCH(QList<int>, vapkKinds);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    Setup s(format, deviceType, hsWave);
    for (int id : uddIds)
        s.view.uddContentFlags.setFromId(quint8(id));
    for (int kind : vapkKinds)
        s.view.vapkContentFlags.setFlag(kind);
    const QStringList placed = s.draw();
    for (const QString &want : present)
        QVERIFY2(found(want, placed), qPrintable(QStringLiteral("missing %1 in\n%2").arg(want, placed.join('\n'))));
    for (const QString &unwanted : absent)
        QVERIFY2(!found(unwanted, placed), qPrintable(QStringLiteral("unwanted %1 in\n%2").arg(unwanted, placed.join('\n'))));
}

// The adjustment warning depends on a packet limit of T_est times f_out, here mostly 2.5 × 100 =
// 250. Each row lists all red lines in order, so an empty list means that none may appear.
void TstLivePanelLayout::statusLines_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("estimator");
    QTest::addColumn<int>("corA");
    QTest::addColumn<int>("corH");
    QTest::addColumn<float>("tEst");
    QTest::addColumn<int>("fOut");
    QTest::addColumn<int>("packets");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("aligned");
    QTest::addColumn<int>("recordingSwitches"); // bit 0 the first switch, bit 1 the second
    QTest::addColumn<bool>("softIron");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("ofc");
    QTest::addColumn<int>("calibration");
    QTest::addColumn<QStringList>("lines");

    const QString dont = QStringLiteral("Don't move TELV@5,415");
    const QString adjusted = QStringLiteral("while its parameters being adjusted!@5,435");
    const QString alignment = QStringLiteral("Initial alignment. Please wait!@5,415");
    // The warning takes two lines, 415 and 435. Writing therefore stands at 435 normally and one
    // step of 20 lower, at 455, under the warning; the iron line moves from 455 to 475 in the same
    // way.
    const QString writing435 = QStringLiteral("Data are writing in file!@5,435");
    const QString writing455 = QStringLiteral("Data are writing in file!@5,455");
    const QString iron455 = QStringLiteral("Soft/hard iron corrected!@5,455");
    const QString iron475 = QStringLiteral("Soft/hard iron corrected!@5,475");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    //                                      fmt  est corA corH tEst  fOut pkts  run  aligned rec iron  dev ofc clb
    QTest::newRow("not running") << 13 << 1 << 0 << 0 << 2.5f << 100 << 0 << false << false << 3 << true << 0 << 1 << 0 << QStringList{};
    QTest::newRow("adjusting, packet 0") << 13 << 1 << 0 << 0 << 2.5f << 100 << 0 << true << false << 0 << false << 0 << 0 << 0
                                         << QStringList{dont, adjusted};
    // Packet 249 is the last one below the limit of 250.
    QTest::newRow("adjusting, packet 249") << 13 << 1 << 0 << 0 << 2.5f << 100 << 249 << true << false << 0 << false << 0 << 0 << 0
                                           << QStringList{dont, adjusted};
    // The limit itself is already outside. The estimator is still 1, but the warning ends and the
    // alignment line appears because the start is not yet aligned.
    QTest::newRow("adjusting over at packet 250") << 13 << 1 << 0 << 0 << 2.5f << 100 << 250 << true << false << 0 << false << 0 << 0 << 0
                                                  << QStringList{alignment};
    // Any one of three values brings up the warning. Here the estimator is 0 and alignment is
    // finished, so cor_A alone causes it.
    QTest::newRow("cor_A 5 adjusts") << 13 << 0 << 5 << 0 << 2.5f << 100 << 10 << true << true << 0 << false << 0 << 0 << 0
                                     << QStringList{dont, adjusted};
    QTest::newRow("cor_H 5 adjusts") << 13 << 0 << 0 << 5 << 2.5f << 100 << 10 << true << true << 0 << false << 0 << 0 << 0
                                     << QStringList{dont, adjusted};
    // A value of 4 in both fields does not count, which separates the triggering 5 from a merely
    // nonzero value.
    QTest::newRow("no switch, no warning") << 13 << 0 << 4 << 4 << 2.5f << 100 << 10 << true << true << 0 << false << 0 << 0 << 0
                                           << QStringList{};
    // The warning takes the place of the alignment line: alignment is unfinished here too, but its
    // text is not drawn along with it.
    QTest::newRow("warning with writing and iron") << 13 << 1 << 0 << 0 << 2.5f << 100 << 10 << true << false << 3 << true << 0 << 0 << 0
                                                   << QStringList{dont, adjusted, writing455, iron475};
    QTest::newRow("alignment and writing") << 13 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << false << 3 << false << 0 << 0 << 0
                                           << QStringList{alignment, writing435};
    // The line at 415 is empty once aligned, and writing does not move up into it.
    QTest::newRow("aligned: writing keeps its line") << 13 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << true << 3 << false << 0 << 0 << 0
                                                     << QStringList{writing435};
    // Recording is reported only with both switches on; this row and the next try each one alone.
    QTest::newRow("first recording switch only") << 13 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << true << 1 << false << 0 << 0 << 0
                                                 << QStringList{};
    QTest::newRow("second recording switch only") << 13 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << true << 2 << false << 0 << 0 << 0
                                                  << QStringList{};
    QTest::newRow("soft iron on a magnetometer device") << 13 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << true << 0 << true << 0 << 0 << 0
                                                        << QStringList{iron455};
    QTest::newRow("soft iron on a VG device") << 13 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << true << 0 << true << 2 << 0 << 0
                                              << QStringList{};
    // A finished OFC brings the iron line even on device type 2 with soft iron off, so it is a
    // separate path and not a condition on the soft iron one.
    QTest::newRow("OFC done on a VG device") << 13 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << true << 0 << false << 2 << 1 << 0
                                             << QStringList{iron455};
    // A nonzero calibration flag suppresses the line that the finished OFC would bring.
    QTest::newRow("OFC done after a calibration") << 13 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << true << 0 << false << 0 << 1 << 1
                                                  << QStringList{};
    // Format 74 takes no notice of the soft iron state. The next row shows that OFC is the only
    // one of the two that counts for it.
    QTest::newRow("selectable packet: soft iron ignored") << 74 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << true << 0 << true << 0 << 0 << 0
                                                          << QStringList{};
    QTest::newRow("selectable packet: OFC done") << 74 << 0 << 0 << 0 << 0.0f << 0 << 10 << true << true << 0 << true << 0 << 1 << 0
                                                 << QStringList{iron455};
    // The limit becomes 0, and packet 0 is not below 0, so even the very first packet draws no
    // warning. Alignment is set to done to keep its line from hiding the result.
    QTest::newRow("T_est NaN") << 13 << 1 << 0 << 0 << nan << 100 << 0 << true << true << 0 << false << 0 << 0 << 0 << QStringList{};
    QTest::newRow("T_est negative") << 13 << 1 << 0 << 0 << -2.5f << 100 << 0 << true << true << 0 << false << 0 << 0 << 0 << QStringList{};
    // The limit saturates at 4294967295, so a packet count of 1000000 is still inside and the
    // warning stays.
    QTest::newRow("T_est infinite") << 13 << 1 << 0 << 0 << inf << 100 << 1000000 << true << true << 0 << false << 0 << 0 << 0
                                    << QStringList{dont, adjusted};
    QTest::newRow("f_out 0") << 13 << 1 << 0 << 0 << 2.5f << 0 << 0 << true << true << 0 << false << 0 << 0 << 0 << QStringList{};
}

void TstLivePanelLayout::statusLines()
{
    QFETCH(int, format);
    QFETCH(int, estimator);
    QFETCH(int, corA);
    QFETCH(int, corH);
    QFETCH(float, tEst);
    QFETCH(int, fOut);
    QFETCH(int, packets);
    QFETCH(bool, running);
    QFETCH(bool, aligned);
    QFETCH(int, recordingSwitches);
    QFETCH(bool, softIron);
    QFETCH(int, deviceType);
    QFETCH(int, ofc);
    QFETCH(int, calibration);
    QFETCH(QStringList, lines);
    Setup s(format, deviceType);
    s.data.setU8(ParamOffset::Estimator, quint8(estimator));
    s.data.setU16(ParamOffset::cor_A, quint16(corA));
    s.data.setU16(ParamOffset::cor_H, quint16(corH));
    s.data.setF32(ParamOffset::T_est, tEst);
    s.data.setU16(ParamOffset::f_out, quint16(fOut));
    // The two switches are unpacked from one column: 3 sets both, 1 only this one, and 2 only the
    // next.
    s.data.setU8(ParamOffset::allowDataSaving, recordingSwitches & 1);
    s.data.setU8(ParamOffset::writeData, (recordingSwitches >> 1) & 1);
    // A member of the parameter object and not one of its bytes, so it is assigned directly.
    s.data.softIronActive = softIron;
    s.view.current.runFlag = running;
    s.view.current.packetCount = quint32(packets);
    s.view.current.begsetReceived = aligned;
    s.view.current.uswState = quint8(ofc);
    s.view.current.clbStateFlag = quint8(calibration);
    // The output record plays no part in the status lines.
    s.view.output = zeroPData();
    // Comparing the full list fixes the texts, their lines and their order together.
    QCOMPARE(redLines(s.draw()), lines);
}

void TstLivePanelLayout::ofcState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("drawn");
    QTest::newRow("0") << 0 << QStringList{"READINESS@256,395#w14"};
    QTest::newRow("1") << 1 << QStringList{"OFC is done@256,395#w14"};
    QTest::newRow("2") << 2 << QStringList{"SLEEP@256,395#w14"};
    // The one state in size 12, which makes it the case where a font change could leak into what
    // is drawn next.
    QTest::newRow("3 in the smaller font") << 3 << QStringList{"OFC is started@256,395#w12"};
    // An unknown state leaves the place empty; no fallback text is expected.
    QTest::newRow("7 nothing") << 7 << QStringList{};
}

void TstLivePanelLayout::ofcState()
{
    QFETCH(int, state);
    QFETCH(QStringList, drawn);
    Setup s(13);
    s.view.current.uswState = quint8(state);
    s.view.current.runFlag = 1;
    const QStringList placed = s.draw();
    // The styles are kept in this comparison, so the smaller font of state 3 is checked along with
    // its text.
    QCOMPARE(textsAt(placed, QStringLiteral("256,395")), drawn);
    // The title before it keeps its font, the status lines after it their own.
    QVERIFY(placed.contains(QStringLiteral("TELV OPVT output data@5,395#w14")));
    // Guards against the font of the state text carrying over: after state 3 at size 12 this line
    // must still be size 16 and bold.
    QVERIFY(placed.contains(QStringLiteral("Initial alignment. Please wait!@5,415#r16b")));
}

// The rows fit a code from which 100 is taken off once it reaches 100: 150 and 50 both give
// narrow_int. They also probe the neighbours of named codes, such as 49 beside 50 and 135 beside
// 134.
void TstLivePanelLayout::positionTypeText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("150") << 150 << "narrow_int";
    QTest::newRow("50") << 50 << "narrow_int";
    QTest::newRow("49") << 49 << "none";
    QTest::newRow("0") << 0 << "none";
    QTest::newRow("32") << 32 << "l1_float";
    QTest::newRow("133") << 133 << "ionofree_float";
    QTest::newRow("134") << 134 << "narrow_float";
    QTest::newRow("148") << 148 << "l1_int";
    QTest::newRow("135") << 135 << "none";
    // 100 less 100 leaves 0, which has no name, just like a plain 0.
    QTest::newRow("100") << 100 << "none";
    QTest::newRow("101") << 101 << "none";
    // The largest byte: 255 less 100 is 155, beyond the named codes.
    QTest::newRow("255") << 255 << "none";
}

void TstLivePanelLayout::positionTypeText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(LivePanelLayout::positionTypeText(quint8(code)), text);
}

// Tests the conversion that statusLines() uses only indirectly. Converting a negative, NaN or too
// large float straight to an unsigned integer is undefined in C++, so each of those inputs has a
// fixed expected result here.
void TstLivePanelLayout::alignmentPacketLimit_data()
{
    QTest::addColumn<float>("tEst");
    QTest::addColumn<int>("fOut");
    QTest::addColumn<quint32>("limit");
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("2.5 s at 100 Hz") << 2.5f << 100 << quint32(250);
    // 0.999 × 1 gives 0 and not 1, so the product is cut off and not rounded.
    QTest::newRow("truncated toward zero") << 0.999f << 1 << quint32(0);
    // Sensitive to the precision of the product. The float nearest 1.9 is slightly smaller, and
    // ten times it is about 18.9999998: as a float that rounds to 19, but kept in double it would
    // be truncated to 18.
    QTest::newRow("1.9 s at 10 Hz") << 1.9f << 10 << quint32(19);
    QTest::newRow("f_out 0") << 2.5f << 0 << quint32(0);
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 100 << quint32(0);
    QTest::newRow("negative") << -2.5f << 100 << quint32(0);
    // Infinity times 0 is NaN, so this follows the NaN case and gives 0, not the saturated limit
    // of the last row.
    QTest::newRow("infinite at 0 Hz") << inf << 0 << quint32(0);
    // 4000000000 is above the signed 32-bit maximum but below 4294967295, so it has to pass
    // through unchanged.
    QTest::newRow("4e9 fits") << 40000000.0f << 100 << quint32(4000000000u);
    // The product is about 1e32 and saturates at the largest 32-bit value.
    QTest::newRow("beyond 32 bits") << 1e30f << 100 << quint32(4294967295u);
    QTest::newRow("infinite") << inf << 100 << quint32(4294967295u);
}

void TstLivePanelLayout::alignmentPacketLimit()
{
    QFETCH(float, tEst);
    QFETCH(int, fOut);
    QFETCH(quint32, limit);
    QCOMPARE(LivePanelLayout::alignmentPacketLimit(tEst, quint16(fOut)), limit);
}

// Values are drawn unchecked, as Qt formats them.
void TstLivePanelLayout::unusualValues()
{
    // Format 13 is used because it draws the angles at 110 and the field components without
    // decimals, so the long number below is made of digits only.
    Setup s(13);
    s.view.output.heading = std::numeric_limits<double>::quiet_NaN();
    s.view.output.pitch = -std::numeric_limits<double>::infinity();
    s.view.output.roll = std::numeric_limits<double>::infinity();
    s.view.output.mag[0] = 1e300;
    const QStringList placed = s.draw();
    QVERIFY(placed.contains(QStringLiteral("nan@110,61#w18b")));
    QVERIFY(placed.contains(QStringLiteral("-inf@110,81#w18b")));
    QVERIFY(placed.contains(QStringLiteral("inf@110,101#w18b")));
    // A long number is drawn whole from its place: 1e300 has 301 digits before the point.
    const QStringList at = textsAt(placed, QStringLiteral("250,185"));
    // Exactly one entry shows that the number was neither split nor drawn together with something
    // else.
    QCOMPARE(at.size(), 1);
    const QString digits = withoutStyle(at.first()).section(QLatin1Char('@'), 0, 0);
    // 301 characters leave no room for a sign, a point or an exponent, so the number is written
    // out in full.
    QCOMPARE(digits.size(), 301);
    QVERIFY(digits.startsWith(QLatin1Char('1')));
}

// Checks the signs for square and degree by their code points. The tables above write them
// literally in the source, where a wrongly read encoding could alter the expected and the drawn
// text alike.
void TstLivePanelLayout::latin1Units()
{
    Setup s(42);
    const QStringList placed = s.draw();
    QVERIFY(placed.contains(QString::fromUtf8("Accel (m/s\u00B2)@200,165#y14")));
    // A second format is needed because the degree sign stands in the temperature caption, which
    // format 42 does not draw.
    Setup t(13);
    const QStringList temperature = t.draw();
    QVERIFY(temperature.contains(QStringLiteral("Temperature (") + QChar(0xB0) + QStringLiteral("C)@5,290#y14")));
}

// Supplies main() and runs the class. The moc include after it is required because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstLivePanelLayout)
#include "tst_livepanellayout.moc"
