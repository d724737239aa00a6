#ifndef TLUMICAMCAMERA_H
#define TLUMICAMCAMERA_H

#include <QLibrary>
#include <QtGlobal>

class QWidget;
class TLumicamPreview;

// The optional camera library "LumicamSDK": loaded once with the accuracy window, it draws a
// picture of the test stand into the preview window while a run goes on. Without the library
// nothing happens and nothing is reported; an entry the library lacks is never called.
class TLumicamCamera
{
public:
    typedef int (*InitFn)();
    typedef int (*CameraFn)(int camera);
    // The preview's window handle is pointer-sized.
    typedef int (*StartFn)(int camera, quintptr window, int mode, int flags);

    // Creates the preview as a child of the owner and loads the library.
    explicit TLumicamCamera(QWidget *owner);
    ~TLumicamCamera();

    // The library's file name or path; "LumicamSDK" (the system's search order) by default.
    static void SetLibraryName(const QString &name);
    static QString LibraryName();

    bool LumicamLibLoaded() const { return FLoaded; }
    TLumicamPreview *Preview() const { return FPreview; }
    // Init, then Open(0) when Init reports the library ready, then Start when camera 0 opened.
    void StartCameraPreview();
    // Stop(0), then Close(0) when the camera stopped.
    void StopCameraPreview();
    void UnloadCameraLibrary();

private:
    QLibrary FLib;
    bool FLoaded = false;
    TLumicamPreview *FPreview = nullptr;
    InitFn Lumicam_Init = nullptr;
    CameraFn Lumicam_Open = nullptr;
    StartFn Lumicam_Start = nullptr;
    CameraFn Lumicam_Stop = nullptr;
    CameraFn Lumicam_Close = nullptr;
};

#endif
