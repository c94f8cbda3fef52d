/*
 * Finds the roots of a polynomial as the eigenvalues of its companion matrix, which is built in
 * work and has order count - 1.
 */
#include "linalg/eigen.h"
#include "linalg/special_matrices.h"
#include "numeric/multiple_roots.h"

namespace quern {

template <class T>
ErrorCode PolyRootsByCompanion(const T* p, int32_t count, Complex* roots, T* work) {
  QUERN_TRY(CompanionMatrix(p, count, work));
  return Twin<T>(EigenValueVector, CxGeneralEigen)(work, count - 1, kEigenValuesOnly, roots, nullptr);
}

template ErrorCode PolyRootsByCompanion(const double*, int32_t, Complex*, double*);
template ErrorCode PolyRootsByCompanion(const Complex*, int32_t, Complex*, Complex*);

}  // namespace quern
