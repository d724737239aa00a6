#ifndef WMM2020_H
#define WMM2020_H

// The plug-in's World Magnetic Model 2020 evaluation in single precision: the program's own
// model sum on the published coefficients (its one table, compiled into the module).

struct TWmmInput {
    float Latitude;  // degrees, geodetic, north positive
    float Longitude; // degrees, east positive
    float Altitude;  // metres above the WGS-84 ellipsoid
    float Date;      // days since 30 December 1899; only the calendar date is used
};

struct TWmmResult {
    float D; // declination, degrees, east positive
    float I; // inclination, degrees, down positive
    float F; // total intensity, nT
    float H; // horizontal intensity
    float X; // north component
    float Y; // east component
    float Z; // vertical component, down positive
};

// Any place and date are evaluated; outside 2020 to 2025 the model is extrapolated linearly.
void CalcMagneticField(const TWmmInput &input, TWmmResult &result);

// year + (month - 1)/12 + (day - 1)/365 of the calendar date of a day number.
float WmmDecimalYear(float date);

#endif
