// The geomagnetic model window: a thin face over the kernel's coefficient write and read.
#include "magnetics/windows/pluginswmm.h"

#include "widgets/prompts.h"
#include "decoding/pdata.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "params/wmmcoeffs2020.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

// The exchange is a child of the window, and Qt deletes children only after the destructor's body
// has run, so m_exchange is still there when the destructor gives it up.
PluginsWMM::PluginsWMM(PKernel *kernel, QWidget *parent)
    : FieldTestDialog(parent),
      m_kernel(kernel),
      m_exchange(new PDeviceExchange(kernel, this))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    buildForm();
    // The form must be built first: until buildForm() has run, both button pointers are null.
    connect(write_PB, &QPushButton::clicked, this, &PluginsWMM::processWriteButtonClicked);
    connect(read_PB, &QPushButton::clicked, this, &PluginsWMM::processReadButtonClicked);
    connect(m_kernel->linkHold(), &PLinkHold::busyChanged, this, &PluginsWMM::followDeviceBusy);
    // busyChanged tells only of later changes, so the present state is taken once here, for a
    // window opened while the link is already held.
    followDeviceBusy(m_kernel->isDeviceBusy());
}

PluginsWMM::~PluginsWMM()
{
    // A command still running has nobody left to take its result: it ends with the window.
    m_exchange->giveUp();
}

// The running command is dropped before the base class closes the dialog. The destructor gives up
// again, which covers a window deleted without passing through here.
void PluginsWMM::done(int result)
{
    m_exchange->giveUp();
    FieldTestDialog::done(result);
}

void PluginsWMM::followDeviceBusy(bool busy)
{
    // A second click inside a serial open's wait would ask for the link again.
    write_PB->setEnabled(!busy);
    read_PB->setEnabled(!busy);
}

void PluginsWMM::buildForm()
{
    setObjectName(QStringLiteral("PluginsWMM"));
    setWindowTitle(tr("World Magnetic Model updating"));
    resize(460, 550);
    setMinimumSize(460, 550);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto *title = new QLabel(tr("World Magnetic Model Coefficients"), this);
    title->setObjectName(QStringLiteral("label"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    // Each call makes a new item because the layout takes ownership of what it is given; one item
    // added three times would be deleted three times. The three share the spare width, which keeps
    // the two buttons evenly spread.
    auto spacer = [] { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };
    write_PB = new QPushButton(QIcon(QStringLiteral(":/button-icons/button-icons/03-writeData.png")),
                               tr("Write to device"), this);
    write_PB->setObjectName(QStringLiteral("write_PB"));
    write_PB->setToolTip(tr("Write WMM Coefficients to device"));
    read_PB = new QPushButton(QIcon(QStringLiteral(":/button-icons/button-icons/04-readData.png")),
                              tr("Read from device"), this);
    read_PB->setObjectName(QStringLiteral("read_PB"));
    read_PB->setToolTip(tr("Read WMM Coefficients from device"));
    buttons->addItem(spacer());
    buttons->addWidget(write_PB);
    buttons->addItem(spacer());
    buttons->addWidget(read_PB);
    buttons->addItem(spacer());
    layout->addLayout(buttons);

    textEdit = new QTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setReadOnly(true);
    // A coefficient row stays on one line, and a long one is reached by the scroll bar; wrapping
    // would break the columns.
    textEdit->setLineWrapMode(QTextEdit::NoWrap);
    textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(textEdit);
}

void PluginsWMM::processWriteButtonClicked(bool)
{
    const QString folder = m_kernel->data()->getDataFolder();
    // The folder may not exist yet, and the file dialog is to open in it; for an existing folder
    // this changes nothing.
    QDir().mkpath(folder);
    const QString file = Prompts::instance()->getOpenFileName(this, tr("Open file"), folder,
                                                              tr("WMM Coefficients file (*.COF)"));
    // An empty name means the choice was cancelled: nothing is sent and the text shown stays.
    if (file.isEmpty())
        return;
    const std::unique_ptr<WmmCoeffs2020> set(WmmCoeffs2020::fromCofFile(file));
    // A header longer than the image holds would be cut and the device's set would not read
    // back: such a set is refused like a file that cannot be read.
    if (!set || !set->headerFitsImage()) {
        emit info(false, tr("Cannot read WMM Coefficients file!"));
        return;
    }
    // Cleared only once the file has passed, so a cancelled or refused choice keeps the earlier
    // text.
    textEdit->clear();
    // The set lives only as long as this method, while the result is told through a callback, so
    // the text waits in a member until completeWriteWmmCoeffs() shows it.
    m_writtenText = set->toCofText();
    const QByteArray image = set->toDeviceImage();

    // The completion is handed over before the command is issued, so its result finds a receiver.
    // When begin() returns false, no command is sent.
    if (!m_exchange->begin(&PKernel::completeWriteWmmCoeffs, [this](bool ok) { completeWriteWmmCoeffs(ok); })) {
        // The window may be closed while the link is still opening; the exchange is then given up
        // and no failure is told.
        if (!m_exchange->givenUp())
            emit info(false, m_kernel->withOpenFailure(tr("Cannot write WMM Coefficients!")));
        return;
    }
    m_kernel->writeWmmCoeffs(image);
}

void PluginsWMM::completeWriteWmmCoeffs(bool ok)
{
    // The exchange ends before the result is told, so the link is not held while the main window
    // shows its message.
    m_exchange->end();
    emit info(ok, ok ? tr("WMM Coefficients have been written sccessfully!")
                     : m_kernel->withWriteFailure(tr("Cannot write WMM Coefficients!")));
    // After a failure the pane stays empty, as the click left it: text here means that the write
    // was reported as done.
    if (ok)
        textEdit->setPlainText(m_writtenText);
}

void PluginsWMM::processReadButtonClicked(bool)
{
    // Cleared before the link is asked for, so after a failed read no older text can pass for the
    // device's set.
    textEdit->clear();
    if (!m_exchange->begin(&PKernel::completeReadWmmCoeffs, [this](bool ok) { completeReadWmmCoeffs(ok); })) {
        if (!m_exchange->givenUp())
            emit info(false, m_kernel->withOpenFailure(tr("Cannot read WMM Coefficients!")));
        return;
    }
    m_kernel->readWmmCoeffs();
}

void PluginsWMM::completeReadWmmCoeffs(bool ok)
{
    m_exchange->end();
    if (!ok) {
        emit info(false, m_kernel->withLinkFailure(tr("Cannot read WMM Coefficients!")));
        return;
    }
    WmmCoeffs2020 set;
    // The read itself succeeded here. An image that does not parse as a set gets its own message,
    // without the link failure's words.
    if (set.fromDeviceImage(m_kernel->wmmReadImage()))
        textEdit->setPlainText(set.toCofText());
    else
        emit info(false, tr("Lack of WMM Coefficients data!"));
}
