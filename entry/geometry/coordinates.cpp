/*
 * Applies shifts, rotations and coordinate conversions to points held as one array per axis, and
 * converts between Euler angles and 3 by 3 direction matrices. The point functions share
 * MapPoints, which checks that the input lengths agree, sizes the outputs and then runs a lambda
 * around the core routine. The functions without a convention parameter delegate to their 2011
 * counterparts with the Z-X-Z convention.
 */
#include <initializer_list>

#include "entry/entry.h"
#include "geometry/euler.h"
#include "geometry/points.h"
#include "quern/geometry.h"

namespace {

using Coordinates = std::initializer_list<RealVector>;

// Sizes the outputs like the inputs and runs core(n). Inputs of unfit sizes leave the outputs alone.
template <class Core>
ErrorCode MapPoints(Coordinates inputs, Coordinates outputs, Core core) {
  // The first input sets the length for the whole call, so the inputs list must not be empty.
  const int32_t n = Length(*inputs.begin());
  // Emptiness of the first array is tested before agreement. An empty x with a y of 4 gives the
  // empty-input error, while an x of 4 with an empty y gives the size error.
  if (n < 1) return kErrEmptyInput;
  if (std::any_of(inputs.begin(), inputs.end(), [n](RealVector v) { return Length(v) != n; }))
    return kErrInconsistentSizes;
  // all_of stops at the first failed Resize, so the outputs after it keep their earlier size until
  // the loop below handles them.
  const bool sized = std::all_of(outputs.begin(), outputs.end(), [n](RealVector v) { return Resize(v, n) == kOk; });
  // The core runs only once the outputs have been sized, since it writes n values to each.
  const ErrorCode status = sized ? core(n) : kErrOutOfMemory;
  // One loop serves both a failed resize and a failed core, so the outputs are treated alike and
  // no half-filled set is left beside emptied ones.
  for (RealVector output : outputs) EmptyOnError(status, output);
  return status;
}

ErrorCode DirectionMatrix(uint32_t convention, RealMatrix matrix, double a1, double a2, double a3) {
  // The matrix is sized first because the core writes straight into its data.
  if (Resize(matrix, 3, 3) != kOk) return kErrOutOfMemory;
  return quern::Euler2Direction(convention, Data(matrix), a1, a2, a3);
}

}  // namespace

ErrorCode CartesianShift2D_head(RealVector x, RealVector y, RealVector xOut, RealVector yOut, double dx, double dy) {
  // The lambda captures handles and calls Data inside its body. MapPoints runs it after resizing,
  // which can move a buffer, so a data pointer fetched earlier might be stale.
  return MapPoints({x, y}, {xOut, yOut}, [=](int32_t n) {
    return quern::CartesianShift2D(Data(x), Data(y), n, Data(xOut), Data(yOut), dx, dy);
  });
}

ErrorCode CartesianShift3D_head(RealVector x, RealVector y, RealVector z, RealVector xOut, RealVector yOut,
                                RealVector zOut, double dx, double dy, double dz) {
  return MapPoints({x, y, z}, {xOut, yOut, zOut}, [=](int32_t n) {
    return quern::CartesianShift3D(Data(x), Data(y), Data(z), n, Data(xOut), Data(yOut), Data(zOut), dx, dy, dz);
  });
}

ErrorCode CoordConversion_head(RealVector in0, RealVector in1, RealVector in2, uint32_t conversion, uint32_t degrees,
                               RealVector out0, RealVector out1, RealVector out2) {
  return MapPoints({in0, in1, in2}, {out0, out1, out2}, [=](int32_t n) {
    return quern::CoordConversion(Data(in0), Data(in1), Data(in2), n, conversion, degrees, Data(out0), Data(out1),
                                  Data(out2));
  });
}

ErrorCode CoordRotation2D_head(RealVector x, RealVector y, RealVector xOut, RealVector yOut, double angle) {
  return MapPoints({x, y}, {xOut, yOut}, [=](int32_t n) {
    return quern::CoordRotation2D(Data(x), Data(y), n, Data(xOut), Data(yOut), angle);
  });
}

ErrorCode CoordRotationDirect_head(RealVector x, RealVector y, RealVector z, RealMatrix matrix, uint32_t form,
                                   RealVector xOut, RealVector yOut, RealVector zOut) {
  // The matrix shape is tested only when x has points. With an empty x the call falls through to
  // MapPoints, which reports empty input instead of a size error.
  if (!IsEmpty(x) && !HasShape(matrix, 3, 3)) return kErrInconsistentSizes;
  return MapPoints({x, y, z}, {xOut, yOut, zOut}, [=](int32_t n) {
    return quern::CoordRotationDirect(Data(x), Data(y), Data(z), n, Data(matrix), form, Data(xOut), Data(yOut),
                                      Data(zOut));
  });
}

ErrorCode CoordRotationEuler2011_head(RealVector x, RealVector y, RealVector z, uint32_t convention, RealVector xOut,
                                      RealVector yOut, RealVector zOut, double a1, double a2, double a3) {
  return MapPoints({x, y, z}, {xOut, yOut, zOut}, [=](int32_t n) {
    return quern::CoordRotationEuler(Data(x), Data(y), Data(z), n, convention, Data(xOut), Data(yOut), Data(zOut), a1,
                                     a2, a3);
  });
}

ErrorCode CoordRotationEuler_head(RealVector x, RealVector y, RealVector z, RealVector xOut, RealVector yOut,
                                  RealVector zOut, double a1, double a2, double a3) {
  return CoordRotationEuler2011_head(x, y, z, kEulerZXZ, xOut, yOut, zOut, a1, a2, a3);
}

ErrorCode Euler2Direction2011_head(uint32_t convention, RealMatrix matrix, double a1, double a2, double a3) {
  // DirectionMatrix has two ways to fail, and wrapping it here sends both through the same cleanup
  // of the matrix.
  return EmptyOnError(DirectionMatrix(convention, matrix, a1, a2, a3), matrix);
}

ErrorCode Euler2Direction_head(RealMatrix matrix, double a1, double a2, double a3) {
  return Euler2Direction2011_head(kEulerZXZ, matrix, a1, a2, a3);
}

ErrorCode Direction2Euler2011_head(RealMatrix matrix, uint32_t convention, double* a1, double* a2, double* a3) {
  // A matrix of another shape is refused before the core runs, leaving the three angles untouched.
  // The matrix is an input here, so it is not emptied.
  if (!HasShape(matrix, 3, 3)) return kErrInconsistentSizes;
  return quern::Direction2Euler(Data(matrix), convention, a1, a2, a3);
}

ErrorCode Direction2Euler_head(RealMatrix matrix, double* a1, double* a2, double* a3) {
  return Direction2Euler2011_head(matrix, kEulerZXZ, a1, a2, a3);
}
