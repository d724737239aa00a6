// The test options dialog's hooks: every record byte the dialog's binding writes beyond the plain
// rows is written here. The link's rows store only from the page that is current, so that OK on
// the serial page leaves the Ethernet settings as they were, and the other way round.

#include "options/testoptionshooks.h"

#include "link/communicationdevicecreator.h"
#include "options/optionform.h"
#include "options/testoptionstables.h"
#include "params/plinksettings.h"
#include "params/pparam.h"

#include <QCoreApplication>
#include <QTime>

namespace {

using Call = OptionHookCall;
const char *const kLinkTabs = "TELV_CommunicationTabs";
const char *const kLoadedTcpPort = "loadedTcpPort";

bool isSerialCurrent(const OptionForm &f)
{
    return f.text(kLinkTabs) == TestOptionsHooks::serialTitle();
}

bool isEthernetCurrent(const OptionForm &f)
{
    return f.text(kLinkTabs) == TestOptionsHooks::ethernetTitle();
}

void loadPortName(const Call &c, const PParam &p)
{
    c.form.setIndex("krySerial", c.form.findText("krySerial", PLinkSettings::read(p).portName));
}

void storePortName(const Call &c, PParam &p)
{
    if (!isSerialCurrent(c.form))
        return;
    PLinkSettings link = PLinkSettings::read(p);
    link.portName = TestOptionsHooks::portNameToStore(c.form, p);
    link.writeSerial(p);
}

void storeOnSerialPage(const Call &c, PParam &p)
{
    if (isSerialCurrent(c.form))
        c.form.storeShown(c.row, p);
}

void storeOnEthernetPage(const Call &c, PParam &p)
{
    if (isEthernetCurrent(c.form))
        c.form.storeShown(c.row, p);
}

void rememberTcpPort(const Call &c, const PParam &)
{
    c.context.state.insert(QLatin1String(kLoadedTcpPort), c.form.value(c.row.widget));
}

// The box shows 9500 while the link uses it; the record gets what it would have got from the port
// it holds, as if the box had shown that.
void storeTcpPort(const Call &c, PParam &p)
{
    if (!isEthernetCurrent(c.form))
        return;
    if (CommunicationDeviceCreator::usesDefaultTcpPort(&p))
        OptionBindings::store(c.row, c.context.state.value(QLatin1String(kLoadedTcpPort), 0).toInt(), p, c.context);
    else
        c.form.storeShown(c.row, p);
}

// Any other link byte leaves the page the form opened on.
void loadLinkPage(const Call &c, const PParam &p)
{
    const quint8 link = p.u8(ParamOffset::useTcp);
    if (link == 0)
        c.form.setText(kLinkTabs, TestOptionsHooks::serialTitle());
    else if (link == 1)
        c.form.setText(kLinkTabs, TestOptionsHooks::ethernetTitle());
}

void storeLinkPage(const Call &c, PParam &p)
{
    if (isSerialCurrent(c.form))
        p.setU8(ParamOffset::useTcp, 0);
    else if (isEthernetCurrent(c.form))
        p.setU8(ParamOffset::useTcp, 1);
}

void loadRunDuration(const Call &c, const PParam &p)
{
    const QTime time = TestOptionsTables::runDurationTime(p.i32(ParamOffset::runDuration));
    c.form.setValue("recordTime", QTime(0, 0).secsTo(time));
}

void storeRunDuration(const Call &c, PParam &p)
{
    p.setI32(ParamOffset::runDuration,
             TestOptionsTables::runDurationSeconds(QTime(0, 0).addSecs(c.form.value("recordTime"))));
}

void storeOutputMode(const Call &c, PParam &p)
{
    p.setU8(ParamOffset::outputMode, c.form.checked("omOnRequest") ? 1 : 0);
}

const OptionHook kHooks[] = {
    {"krySerial", "the stored port selected; kept unless another fits", loadPortName, nullptr, storePortName},
    {"vistrelSerialBps_CB", "stored from the serial page", nullptr, nullptr, storeOnSerialPage},
    {"TELV_IP_Address_LE", "stored from the Ethernet page", nullptr, nullptr, storeOnEthernetPage},
    {"TELV_IP_Port_SB", "stored from the Ethernet page, as loaded while the link ignores it", nullptr,
     rememberTcpPort, storeTcpPort},
    {"TELV_CommunicationTabs", "the link page from useTcp 0 or 1", loadLinkPage, nullptr, storeLinkPage},
    {"recordTime", "the run duration as a time of day", loadRunDuration, nullptr, storeRunDuration},
    {"omOnRequest", "output on request 1, else 0", nullptr, nullptr, storeOutputMode},
};

} // namespace

const OptionHookTable &testOptionsHooks()
{
    static const OptionHookTable table{kHooks, int(sizeof(kHooks) / sizeof(kHooks[0]))};
    return table;
}

namespace TestOptionsHooks {

// No port selected (the stored one is not present) is no reason to forget it, nor is a name too
// long to store.
QString portNameToStore(const OptionForm &form, const PParam &record)
{
    if (form.index("krySerial") < 0 || !PLinkSettings::portNameFits(form.text("krySerial")))
        return PLinkSettings::read(record).portName;
    return form.text("krySerial");
}

QString serialTitle()
{
    return QCoreApplication::translate("OptionsTest", "Serial", "TELV_CommunicationTabs");
}

QString ethernetTitle()
{
    return QCoreApplication::translate("OptionsTest", "Ethernet", "TELV_CommunicationTabs");
}

} // namespace TestOptionsHooks
