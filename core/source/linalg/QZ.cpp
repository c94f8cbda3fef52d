// The generalised Schur form and eigenproblem, with complex eigenvectors for real and complex pairs alike.

#include "linalg/lapack_support.h"
#include "linalg/schur.h"
#include "quern/linalg.h"

namespace quern {

// Solves the generalised eigenproblem of a pair of matrices through tmiQZ or, for complex input,
// cxTmiQZ. In the real case the eigenvectors arrive packed in real squares, and
// EigenvectorsToComplex unpacks them with the help of alpha, which must be filled by then. The
// GenEigenEx functions are QZ calls that ask for no Schur factors.
void EigenvectorsToComplex(const Complex* alpha, const double* v, Complex* w, int32_t n) {
  for (int32_t i = 0; i < n; ++i, v += n, w += n) {
    for (int32_t j = 0; j < n; ++j) {
      // A complex pair shares two columns, the real and the imaginary part of its first vector. If
      // the first two eigenvalues are a pair and the third is real, the row 1, 2, 3 becomes 1 +
      // 2i, 1 − 2i, 3.
      if (alpha[j].im != 0 && j + 1 < n) {
        w[j] = {v[j], v[j + 1]};
        w[j + 1] = Conj(w[j]);
        ++j;
      } else {
        w[j] = v[j];
      }
    }
  }
}

ErrorCode QZ(const double* a, const double* b, int32_t n, int32_t stage, int32_t sort, double* s, double* t, double* q,
             double* z, Complex* alpha, double* beta, Complex* right, Complex* left) {
  if (n < 1) return kErrEmptyInput;
  const OptionalSquare<double> real_right(right, n), real_left(left, n);
  if (real_right.missing() || real_left.missing()) return kErrOutOfMemory;

  const auto attempt = [&](bool use_driver) {
    return tmiQZ(a, b, n, kQZPlainQ, stage, sort, use_driver, s, t, q, z, alpha, beta, real_right.data(),
                 real_left.data());
  };
  ErrorCode status = attempt(false);
  // Only this one failure is worth a second attempt, which starts again from a and b with the
  // driver.
  if (status == kErrEigenvaluesTooClose) status = attempt(true);
  // A status that does not count as failed still gets its vectors converted, and is passed on to
  // the caller.
  if (Failed(status)) return status;

  if (right) EigenvectorsToComplex(alpha, real_right.data(), right, n);
  if (left) EigenvectorsToComplex(alpha, real_left.data(), left, n);
  return status;
}

ErrorCode CxQZ(const Complex* a, const Complex* b, int32_t n, int32_t stage, int32_t sort, Complex* s, Complex* t,
               Complex* q, Complex* z, Complex* alpha, Complex* beta, Complex* right, Complex* left) {
  return cxTmiQZ(a, b, n, kQZPlainQ, stage, sort, s, t, q, z, alpha, beta, right, left);
}

ErrorCode GenEigenEx(const double* a, const double* b, int32_t n, Complex* alpha, double* beta, Complex* left,
                     Complex* right) {
  // QZ takes the right vectors before the left ones, the reverse of this function's own
  // parameters.
  return QZ(a, b, n, kQZStageHessenberg, kSchurSortNone, nullptr, nullptr, nullptr, nullptr, alpha, beta, right, left);
}

ErrorCode CxGenEigenEx(const Complex* a, const Complex* b, int32_t n, Complex* alpha, Complex* beta, Complex* left,
                       Complex* right) {
  return CxQZ(a, b, n, kQZStageHessenberg, kSchurSortNone, nullptr, nullptr, nullptr, nullptr, alpha, beta, right,
              left);
}

}  // namespace quern
