/*
 * Loads a camera library at run time and drives camera 0 through the entries it finds. Each call
 * first checks the load flag and the pointers it needs.
 */
#include "plugins/accuracy/tlumicamcamera.h"

#include "plugins/accuracy/tlumicampreview.h"

namespace {

// The name is read when a camera object is constructed, so a change affects only objects made
// later.
QString &libraryName()
{
    static QString name = QStringLiteral("LumicamSDK");
    return name;
}

} // namespace

void TLumicamCamera::SetLibraryName(const QString &name)
{
    libraryName() = name;
}

QString TLumicamCamera::LibraryName()
{
    return libraryName();
}

TLumicamCamera::TLumicamCamera(QWidget *owner)
    : FPreview(new TLumicamPreview(owner))
{
    FLib.setFileName(libraryName());
    FLoaded = FLib.load();
    if (!FLoaded)
        return;
    Lumicam_Init = reinterpret_cast<InitFn>(FLib.resolve("LumicamSDK_Init"));
    Lumicam_Open = reinterpret_cast<CameraFn>(FLib.resolve("LumicamSDK_Open"));
    Lumicam_Start = reinterpret_cast<StartFn>(FLib.resolve("LumicamSDK_Start"));
    Lumicam_Stop = reinterpret_cast<CameraFn>(FLib.resolve("LumicamSDK_Stop"));
    Lumicam_Close = reinterpret_cast<CameraFn>(FLib.resolve("LumicamSDK_Close"));
}

TLumicamCamera::~TLumicamCamera()
{
    UnloadCameraLibrary();
}

void TLumicamCamera::StartCameraPreview()
{
    if (!FLoaded || !Lumicam_Init)
        return;
    // The order matters: Init must return a positive number before Open is tried, and Open must
    // return 0 before Start.
    if (Lumicam_Init() <= 0 || !Lumicam_Open || Lumicam_Open(0) != 0 || !Lumicam_Start || !FPreview)
        return;
    Lumicam_Start(0, quintptr(FPreview->winId()), 1, 0);
}

void TLumicamCamera::StopCameraPreview()
{
    if (!FLoaded || !Lumicam_Stop)
        return;
    if (Lumicam_Stop(0) == 0 && Lumicam_Close)
        Lumicam_Close(0);
}

// Clearing the flag and pointers makes later calls do nothing, including the destructor's after an
// explicit unload.
void TLumicamCamera::UnloadCameraLibrary()
{
    delete FPreview;
    FPreview = nullptr;
    if (FLoaded)
        FLib.unload();
    FLoaded = false;
    Lumicam_Init = nullptr;
    Lumicam_Open = nullptr;
    Lumicam_Start = nullptr;
    Lumicam_Stop = nullptr;
    Lumicam_Close = nullptr;
}
