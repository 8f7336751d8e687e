/*
 * Adds each score in double precision, checking the sum before narrowing it to 16 bits.
 */
#include "ExamTotal.h"

#include "runtime/numbers/Arithmetic.h"

namespace grading {

void ExamTotal::add(double score)
{
    const double sum = double(m_total) + score;
    runtime::checkFloat(sum);
    m_total = runtime::toInteger16(sum);
}

} // namespace grading
