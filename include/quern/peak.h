// Peak detection.

#ifndef QUERN_PEAK_H_
#define QUERN_PEAK_H_

#include "quern/status.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Peaks and valleys of a stream
// ---------------------------------------------------------------------------------------------------------------------

// What to look for. Any other polarity finds nothing, with status 0.
enum { kPeakMaxima = 0, kPeakMinima = 1 };

// Where a block stands in its stream. A stream of one block has both flags; other bits are ignored.
enum { kPeakFirstBlock = 1, kPeakLastBlock = 4 };

enum { kPeakMinWidth = 3, kPeakMaxWidth = 1 << 30 };

// Every mode but kPeakModePlain magnifies flat data.
enum { kPeakModePlain = 0, kPeakModeMagnifyFlat = 1 };

typedef struct PeakDetectCluster {
  RealVector data;               // The next block: `width` samples at least in the first, one in a later block.
  double threshold;              // A peak must lie above it, a valley below.
  int32_t width;                 // The samples to which each parabola is fitted.
  int32_t polarity;              // kPeakMaxima or kPeakMinima.
  RealVector locations;          // Output: fractional indices, counted from the start of the stream.
  RealVector amplitudes;         // Output: the values of the parabolas at their vertices.
  RealVector secondDerivatives;  // Output: per sample squared.
  int32_t count;                 // Output: the extrema of this call. Not written if the search fails.
  uint32_t flags;                // kPeakFirstBlock, kPeakLastBlock, both or neither.
} PeakDetectCluster;

// Kept by the caller from block to block. All zeros stands for no stream. The pointers are set anew by every call, and
// mean nothing between calls.
typedef struct PeakDetectState {
  int32_t width;
  int32_t windowCount;    // The windows fitted so far.
  int32_t historyWidth;   // The width with which the stream began.
  int32_t newCount;       // The samples at newData.
  int32_t rising;         // 1 if the last window sloped upwards.
  double* fit;            // The 3 × width matrix that takes a window to its parabola.
  double* window;         // Room for one window. Between calls it starts with the extremum held back: its location
                          // (−∞ for none), amplitude and second derivative.
  double* history;        // The last `width` samples.
  double* previous;       // The three coefficients of the last parabola.
  const double* newData;  // The samples that follow the history.
} PeakDetectState;

// Slides a least-squares parabola along a stream, and reports its vertex wherever the data turn.
//
// `state` and `buffer` carry the stream from call to call. The first block sizes the buffer to 5·width + 3; it may be
// moved or copied between calls. The last block, or any failure, empties it and zeroes the state.
//
// An extremum near the end of a block, which a later window might still replace, is reported by the next call, however
// short its block; end a stream with kPeakLastBlock, since a stream that is started anew or fails never reports it.
// Under kPeakModePlain, how the stream is cut does not change what is found. Of two vertices less than one sample apart
// only the stronger is reported.
//
// Choose a width greater than any run of equal samples at the top of a peak, as clipping or quantisation leaves them.
// A run that fills the window hides its peak from a width of 5 or more, and width 3 reports both of its ends.
//
// A second derivative below 1e-10 in size counts as none, so very small or very slow peaks are missed. Under
// kPeakModeMagnifyFlat, a block that spans less than 1e-8 together with the `width` samples before it is searched with
// its mean removed and each window divided by its extreme value, but by no less than 2.2e-16: bumps below about 1e-25
// stay unseen even so. Results are in the units of the data either way. Flatness is judged block by block, so in this
// mode the cut can decide what is found where part of a stream spans less than 1e-8 and part does not.
//
// The status is both stored and returned.
// Codes: kErrInvalidSelector for the width; kErrPeakWidth for a first block shorter than the width or an empty later
// one; kErrMissingInput for a first block with no buffer; kErrStateSize for a later block whose width or buffer is not
// that of the stream; kErrNegativeIndex for a damaged window count; kErrLengthTooLarge after 2^31 − 1 windows; the
// host's status if an output cannot be sized.
QUERN_API ErrorCode PeakD2010(PeakDetectCluster* record, PeakDetectState* state, RealVector* buffer,
                              ErrorCode* errorOut, int32_t mode);

// The same with kPeakModePlain.
QUERN_API ErrorCode PeakD(PeakDetectCluster* record, PeakDetectState* state, RealVector* buffer, ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Runs above a threshold
// ---------------------------------------------------------------------------------------------------------------------

// The first index of each run of `width` or more samples that are not below the threshold. NaN is not below it.
// Returns the code, or the host's status after a failed resize. After a failure `count` is 0.
// Codes: kErrEmptyInput; kErrPeakWidth unless 1 <= width < the length of x.
QUERN_API ErrorCode PeakDetector(RealVector x, const double* threshold, const int32_t* width, IntVector indices,
                                 int32_t* count, ErrorCode* errorOut);

#endif  // QUERN_PEAK_H_
