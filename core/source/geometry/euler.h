// Rotations of the frame as row-major 3 × 3 matrices, and their Euler angles.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// Each writes the five nonzero elements of a rotation about one axis into a matrix of zeros.
ErrorCode RotationMatrixX(double* matrix, double angle);
ErrorCode RotationMatrixY(double* matrix, double angle);
ErrorCode RotationMatrixZ(double* matrix, double angle);

ErrorCode Euler2Direction(uint32_t convention, double* matrix, double a1, double a2, double a3);
ErrorCode Direction2Euler(const double* matrix, uint32_t convention, double* a1, double* a2, double* a3);

}  // namespace quern
