// Shifts, rotations and conversions of coordinates.

#ifndef QUERN_GEOMETRY_H_
#define QUERN_GEOMETRY_H_

#include "quern/status.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Points
//
// Points come as one array a coordinate. An empty first array gives kErrEmptyInput and another of a different length
// kErrInconsistentSizes; both leave the outputs as they were. NaN and infinities pass into the results.
//
// Angles are in radians. A rotation turns the frame and not the points: a quarter turn carries (1, 0) to (0, −1).
// ---------------------------------------------------------------------------------------------------------------------

// Adds an offset to each coordinate.
QUERN_API ErrorCode CartesianShift2D_head(RealVector x, RealVector y, RealVector xOut, RealVector yOut, double dx,
                                          double dy);
QUERN_API ErrorCode CartesianShift3D_head(RealVector x, RealVector y, RealVector z, RealVector xOut, RealVector yOut,
                                          RealVector zOut, double dx, double dy, double dz);

// The conversions, with the order of the coordinates that are not Cartesian.
enum {
  kCartesianToSpherical = 0,  // Radius, azimuth from X towards Y, polar angle from Z.
  kSphericalToCartesian = 1,
  kCartesianToCylindricalZ = 2,  // Radius, azimuth from X towards Y, z.
  kCylindricalZToCartesian = 3,
  kCylindricalYToCartesian = 4,  // Radius, y, azimuth from Z towards X.
  kCartesianToCylindricalY = 5,
};

// Converts points from one system to another. Angles, in or out, are in degrees if `degrees` is 1.
// Codes: kErrInvalidSelector for `degrees` above 1 or an unknown conversion.
QUERN_API ErrorCode CoordConversion_head(RealVector in0, RealVector in1, RealVector in2, uint32_t conversion,
                                         uint32_t degrees, RealVector out0, RealVector out1, RealVector out2);

// The coordinates in a frame that is turned anticlockwise by `angle`.
QUERN_API ErrorCode CoordRotation2D_head(RealVector x, RealVector y, RealVector xOut, RealVector yOut, double angle);

// What a direction matrix holds: the angles between the new axes and the old ones, or their cosines.
enum { kDirectionAngles = 0, kDirectionCosines = 1 };

// Carries each point p to M·p, where M holds the direction cosines.
// Codes: kErrInconsistentSizes for a matrix that is not 3 × 3; kErrInvalidSelector for an unknown form.
QUERN_API ErrorCode CoordRotationDirect_head(RealVector x, RealVector y, RealVector z, RealMatrix matrix, uint32_t form,
                                             RealVector xOut, RealVector yOut, RealVector zOut);

// The axes of the first, second and third Euler rotation, each an axis of the frame as turned so far. Any other
// convention gives kErrInvalidSelector. The functions that take none use kEulerZXZ.
enum {
  kEulerXYZ = 0,
  kEulerXZY = 1,
  kEulerYXZ = 2,
  kEulerYZX = 3,
  kEulerZXY = 4,
  kEulerZYX = 5,
  kEulerXYX = 6,
  kEulerXZX = 7,
  kEulerYXY = 8,
  kEulerYZY = 9,
  kEulerZXZ = 10,
  kEulerZYZ = 11,
};

// The coordinates in a frame that is turned by the Euler angles a1, a2 and a3.
QUERN_API ErrorCode CoordRotationEuler2011_head(RealVector x, RealVector y, RealVector z, uint32_t convention,
                                                RealVector xOut, RealVector yOut, RealVector zOut, double a1, double a2,
                                                double a3);
QUERN_API ErrorCode CoordRotationEuler_head(RealVector x, RealVector y, RealVector z, RealVector xOut, RealVector yOut,
                                            RealVector zOut, double a1, double a2, double a3);

// ---------------------------------------------------------------------------------------------------------------------
// Euler angles and direction matrices
// ---------------------------------------------------------------------------------------------------------------------

// The 3 × 3 direction cosines R3(a3)·R2(a2)·R1(a1) of three Euler angles.
QUERN_API ErrorCode Euler2Direction2011_head(uint32_t convention, RealMatrix matrix, double a1, double a2, double a3);
QUERN_API ErrorCode Euler2Direction_head(RealMatrix matrix, double a1, double a2, double a3);

// The Euler angles of a matrix that is taken to be a rotation. a1 and a3 lie in [−π, π]; a2 lies in [−π/2, π/2] for
// three different axes and in [0, π] otherwise. Within 1.5e-8 of either end (gimbal lock) a2 is that end, a3 is 0 and
// a1 carries the whole turn. An error leaves the angles as they were.
// Codes: kErrInconsistentSizes for a matrix that is not 3 × 3.
QUERN_API ErrorCode Direction2Euler2011_head(RealMatrix matrix, uint32_t convention, double* a1, double* a2,
                                             double* a3);
QUERN_API ErrorCode Direction2Euler_head(RealMatrix matrix, double* a1, double* a2, double* a3);

#endif  // QUERN_GEOMETRY_H_
