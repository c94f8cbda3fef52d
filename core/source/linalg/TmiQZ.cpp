// The generalised Schur form by the QZ algorithm (Moler and Stewart, SIAM J. Numer. Anal. 10, 1973), ordered by
// exchanges of neighbouring blocks (Kågström and Poromaa, Numerical Algorithms 12, 1996).

#include "frame/floating.h"
#include "frame/range_scaling.h"
#include "linalg/lapack_support.h"
#include "linalg/products.h"
#include "linalg/qr.h"
#include "linalg/schur.h"
#include "linalg/schur_blocks.h"

namespace quern {
namespace {

// A pair under reduction: A = Q·S·Zᴴ and B = Q·T·Zᴴ. The matrices are column-major; Q and Z are null if not needed.
template <class T>
struct Pencil {
  int32_t n;
  T* s;
  T* t;
  T* q;
  T* z;
  Complex* alpha;
  T* beta;
  double* reals;  // 2n values: the parts of a real pencil's alpha, and the real workspace for a complex one.

  const char* q_job() const { return q ? "V" : "N"; }
  const char* z_job() const { return z ? "V" : "N"; }
};

// Where the results go, row-major. Each may be null.
template <class T>
struct Outputs {
  T* s;
  T* t;
  T* q;
  T* z;
  T* right;
  T* left;
};

// Makes T triangular by a QR decomposition, and then S a Hessenberg matrix by rotations.
template <class T>
ErrorCode ReduceToHessenbergTriangular(const Pencil<T>& p) {
  const int32_t n = p.n, first = 1;
  const AlignedScratch<T> q(n, n), work(n, n);
  if (!q || !work) return kErrOutOfMemory;
  ToRowMajor(p.t, n, n, work.data());
  QUERN_TRY(QRWithoutPivot(work.data(), n, n, false, q.data(), p.t));
  Transpose(p.t, n, n, nullptr);
  Transpose(q, n, n, nullptr);
  Gemm(CblasColMajor, CblasConjTrans, CblasNoTrans, n, n, n, 1.0, q, n, p.s, n, 0.0, work, n);
  std::copy_n(work.data(), n * n, p.s);
  if (p.q) std::copy_n(q.data(), n * n, p.q);

  int32_t info;
  const auto gghrd = LapackTwin<T>(dgghrd_, zgghrd_);
  gghrd(p.q_job(), p.z ? "I" : "N", &n, &first, &n, p.s, &n, p.t, &n, p.q, &n, p.z, &n, &info, 1, 1);
  assert(info == 0);
  return kOk;
}

void GatherAlpha(const Pencil<double>& p) {
  for (int32_t j = 0; j < p.n; ++j) p.alpha[j] = {p.reals[j], p.reals[p.n + j]};
}

// The QZ iteration. On a Schur form it only brings the blocks into their standard shape and reads the eigenvalues.
template <class T>
ErrorCode Iterate(const Pencil<T>& p) {
  const int32_t n = p.n, first = 1;
  const auto routine = [&](T* work, const int32_t* size, int32_t* info) {
    if constexpr (kIsComplex<T>) {
      Guarded(zhgeqz_)("S", p.q_job(), p.z_job(), &n, &first, &n, p.s, &n, p.t, &n, p.alpha, p.beta, p.q, &n, p.z, &n,
                       work, size, p.reals, info, 1, 1, 1);
    } else {
      Guarded(dhgeqz_)("S", p.q_job(), p.z_job(), &n, &first, &n, p.s, &n, p.t, &n, p.reals, p.reals + n, p.beta, p.q,
                       &n, p.z, &n, work, size, info, 1, 1, 1);
    }
  };
  QUERN_TRY(WithWorkspace<T>(routine, n, kErrNoConvergence));
  if constexpr (!kIsComplex<T>) GatherAlpha(p);
  return kOk;
}

// Reduction and iteration in one, after a permutation that isolates what eigenvalues it can.
ErrorCode RunDriver(const Pencil<double>& p) {
  const int32_t n = p.n;
  int32_t num_selected;
  const auto routine = [&](double* work, const int32_t* size, int32_t* info) {
    Guarded(dgges_)(p.q_job(), p.z_job(), "N", nullptr, &n, p.s, &n, p.t, &n, &num_selected, p.reals, p.reals + n,
                    p.beta, p.q, &n, p.z, &n, work, size, nullptr, info, 1, 1, 1);
  };
  QUERN_TRY(WithWorkspace<double>(routine, 8 * int64_t{n} + 16, kErrNoConvergence));
  GatherAlpha(p);
  return kOk;
}

template <class T>
ErrorCode Sort(const Pencil<T>& p, int32_t sort) {
  const int32_t n = p.n, want_q = p.q != nullptr, want_z = p.z != nullptr, work_size = 4 * n + 16;
  for (int32_t j = 0; j < n; ++j) {
    if (p.alpha[j] == 0.0 && p.beta[j] == 0.0) return kWarnNotReordered;
  }
  const AlignedScratch<double> work(work_size);
  if (!work) return kErrOutOfMemory;

  const auto key = [&](int32_t j) { return KeyOfEigenvalue(sort, p.alpha[j], p.beta[j]); };
  const auto exchange = [&](int32_t first, int32_t second, int32_t /*end*/) {
    int32_t from = first + 1, to = second + 1, info;
    if constexpr (kIsComplex<T>) {
      Guarded(ztgexc_)(&want_q, &want_z, &n, p.s, &n, p.t, &n, p.q, &n, p.z, &n, &from, &to, &info);
    } else {
      Guarded(dtgexc_)(&want_q, &want_z, &n, p.s, &n, p.t, &n, p.q, &n, p.z, &n, &from, &to, work, &work_size, &info);
    }
    return ExchangeStatus(info);
  };
  int32_t blocks;
  do {
    blocks = CountBlocks(p.s, n);
    QUERN_TRY(SortBlocks(p.s, n, sort, key, exchange));
    QUERN_TRY(Iterate(p));
  } while (CountBlocks(p.s, n) > blocks);
  return kOk;
}

// S and T are multiplied by these powers of two on their way out.
template <class T>
void WriteFactors(const Pencil<T>& p, int32_t s_exponent, int32_t t_exponent, int32_t q_form, const Outputs<T>& out) {
  const auto write = [n = p.n](const T* matrix, int32_t exponent, T* destination) {
    if (!destination) return;
    ToRowMajor(matrix, n, n, destination);
    ScaleByPowerOfTwo(destination, n * n, exponent);
  };
  write(p.s, s_exponent, out.s);
  write(p.t, t_exponent, out.t);
  write(p.q, 0, out.q);
  write(p.z, 0, out.z);
  if (out.q && q_form == kQZAdjointQ) ConjTranspose(out.q, p.n, p.n, nullptr);
}

// Turns Z into the right eigenvectors and Q into the left ones, as far as they are wanted.
template <class T>
ErrorCode WriteEigenvectors(const Pencil<T>& p, T* right, T* left) {
  if (!right && !left) return kOk;
  const int32_t n = p.n;
  const AlignedScratch<T> work(6, n);
  if (!work) return kErrOutOfMemory;
  const char* const side = !left ? "R" : !right ? "L" : "B";
  int32_t count, info;
  if constexpr (kIsComplex<T>) {
    Guarded(ztgevc_)(side, "B", nullptr, &n, p.s, &n, p.t, &n, p.q, &n, p.z, &n, &n, &count, work, p.reals, &info, 1,
                     1);
  } else {
    Guarded(dtgevc_)(side, "B", nullptr, &n, p.s, &n, p.t, &n, p.q, &n, p.z, &n, &n, &count, work, &info, 1, 1);
  }
  if (info != 0) return kErrInternal;
  if (right) ToRowMajor(p.z, n, n, right);
  if (left) ToRowMajor(p.q, n, n, left);
  return kOk;
}

template <class T>
ErrorCode Decompose(const T* a, const T* b, int32_t n, int32_t q_form, int32_t stage, int32_t sort, bool use_driver,
                    const Outputs<T>& out, Complex* alpha, T* beta) {
  if (!IsSchurSort(sort)) return kErrInvalidSelector;
  if (n < 1) return kErrEmptyInput;
  const int32_t count = n * n;
  if (HasNonFinite(a, count) || HasNonFinite(b, count)) return kErrNonFinite;

  const auto s = ColumnMajorCopy(a, n, n), t = ColumnMajorCopy(b, n, n);
  const OptionalSquare<T> q(out.q || out.left, n), z(out.z || out.right, n);
  const Scratch<double> reals(2, n);
  if (!s || !t || q.missing() || z.missing() || !reals) return kErrOutOfMemory;
  const Pencil<T> p{n, s, t, q.data(), z.data(), alpha, beta, reals};

  // An exchange multiplies elements of S by elements of T, and solves a system that holds both. So the two must not
  // only be in range, but of like size.
  const int32_t a_exponent = ScaleToUnity(p.s, count), b_exponent = ScaleToUnity(p.t, count);
  const auto write_factors = [&] { WriteFactors(p, a_exponent, b_exponent, q_form, out); };

  if (use_driver && stage != kQZStageHessenberg) {
    if constexpr (!kIsComplex<T>) QUERN_TRY(RunDriver(p));
  } else {
    QUERN_TRY(ReduceToHessenbergTriangular(p));
    if (stage == kQZStageHessenberg) write_factors();
    QUERN_TRY(Iterate(p));
  }
  const ErrorCode status = stage == kQZStageSchur && sort != kSchurSortNone ? Sort(p, sort) : kOk;
  if (Failed(status)) return status;
  if (stage != kQZStageHessenberg) write_factors();

  QUERN_TRY(WriteEigenvectors(p, out.right, out.left));
  ScaleByPowerOfTwo(alpha, n, a_exponent);
  ScaleByPowerOfTwo(beta, n, b_exponent);
  return status;
}

}  // namespace

ErrorCode tmiQZ(const double* a, const double* b, int32_t n, int32_t q_form, int32_t stage, int32_t sort,
                int32_t use_driver, double* s, double* t, double* q, double* z, Complex* alpha, double* beta,
                double* right, double* left) {
  return Decompose(a, b, n, q_form, stage, sort, use_driver, {s, t, q, z, right, left}, alpha, beta);
}

ErrorCode cxTmiQZ(const Complex* a, const Complex* b, int32_t n, int32_t q_form, int32_t stage, int32_t sort,
                  Complex* s, Complex* t, Complex* q, Complex* z, Complex* alpha, Complex* beta, Complex* right,
                  Complex* left) {
  return Decompose(a, b, n, q_form, stage, sort, false, {s, t, q, z, right, left}, alpha, beta);
}

}  // namespace quern
