#pragma once

#include <QtGlobal>

// The identifier byte of a device's data package is its output format's start code: the number
// the format table (decoding/outputdataformats) knows the format by, and its code. The selectable
// data packet (format 74) has no code of its own: it carries one of the packet codes the operator
// sets, kTelvFirstPacketCode to kTelvLastPacketCode. The plug-ins, which have no format table,
// read the codes here to tell a data package from a reply.
struct TelvFormatStartCode
{
    quint8 format;
    quint8 code;
};

inline constexpr TelvFormatStartCode kTelvFormatStartCodes[] = {
    {0, 0x80},  {2, 0x82},  {3, 0x83},  {4, 0x88},  {6, 0x90},  {11, 0x50}, {12, 0x51}, {13, 0x52},
    {14, 0x53}, {15, 0x31}, {16, 0x32}, {17, 0x33}, {18, 0x34}, {19, 0x35}, {20, 0x54}, {21, 0x55},
    {24, 0x56}, {25, 0x36}, {26, 0x8C}, {27, 0x8D}, {28, 0x8E}, {29, 0x57}, {30, 0x58}, {31, 0x59},
    {32, 0x60}, {33, 0x42}, {34, 0x43}, {35, 0x8F}, {36, 0x61}, {37, 0x64}, {38, 0x37}, {39, 0x33},
    {40, 0x65}, {41, 0x81}, {42, 0x66}, {43, 0x67}, {44, 0x92}, {45, 0x68}, {46, 0x95}, {47, 0x9A},
    {48, 0x44}, {49, 0x46}, {50, 0x45}, {51, 0x69}, {52, 0x47}, {53, 0x70}, {54, 0x48}, {55, 0x49},
    {56, 0x4A}, {57, 0x9B}, {64, 0x6A}, {65, 0x4B}, {66, 0x4C}, {67, 0x9C}, {68, 0x4D}, {69, 0x4E},
    {70, 0x37}, {71, 0x4F}, {72, 0x9D}, {73, 0x38}, {75, 0x63}, {76, 0x82}, {77, 0x3F}, {78, 0x9E}};

constexpr quint8 kTelvFirstPacketCode = 0xA4;
constexpr quint8 kTelvLastPacketCode = 0xAF;

// The start code of a format; 0 for one without a code of its own (the selectable data packet)
// or a number no format has.
constexpr quint8 telvFormatStartCode(int format)
{
    for (const TelvFormatStartCode &c : kTelvFormatStartCodes)
        if (c.format == format)
            return c.code;
    return 0;
}
