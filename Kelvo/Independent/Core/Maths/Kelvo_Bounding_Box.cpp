#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

void Kelvo_Bounding_Box::FromOBB(const Kelvo_Bounding_Box& xBox, const Kelvo_Matrix_3x3& M, bool bKeepCentre)
{
	Kelvo_Vector_3 c = xBox.GetCentre();
	Kelvo_Vector_3 s = xBox.GetSize();
	// Each half extent of the turned box is the sum of the three turned box axes' reach along that
	// world axis.
	Kelvo_Vector_3 h(std::fabs(M.e11 * s.x) + std::fabs(M.e12 * s.y) + std::fabs(M.e13 * s.z),
					 std::fabs(M.e21 * s.x) + std::fabs(M.e22 * s.y) + std::fabs(M.e23 * s.z),
					 std::fabs(M.e31 * s.x) + std::fabs(M.e32 * s.y) + std::fabs(M.e33 * s.z));
	h *= 0.5f;
	if (!bKeepCentre)
		c = c * M;
	*this = Kelvo_Bounding_Box(c.x - h.x, c.x + h.x, c.y - h.y, c.y + h.y, c.z - h.z, c.z + h.z);
}
