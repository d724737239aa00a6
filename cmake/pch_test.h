// Precompiled headers shared by every test executable.
#include "pch_gui.h"
#include <QtTest/QTest>
#include <QtTest/QSignalSpy>
