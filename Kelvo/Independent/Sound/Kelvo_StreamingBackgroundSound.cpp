#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound.h"

namespace
{
// The share of one axis: 1.0 within the inner bounds, falling to 0.0 at the outer ones.
f32 AxisShare(f32 f, f32 fInnerMin, f32 fInnerMax, f32 fOuterMin, f32 fOuterMax)
{
	if (f > fInnerMax)
		return (fOuterMax - f) / (fOuterMax - fInnerMax);
	if (f < fInnerMin)
		return (fOuterMin - f) / (fOuterMin - fInnerMin);
	return 1.0f;
}
} // namespace

f32 Kelvo_StreamingBackgroundSound::GetVolumeWeighting(const Kelvo_Vector_3& xPosition) const
{
	Kelvo_Vector_3 p = xPosition;
	if (m_xOrient.w != 1.0f)
	{
		// The position turned by the inverse orientation about the outer box's centre.
		const Kelvo_Vector_3 c((m_xOuterBox.MinX + m_xOuterBox.MaxX) * 0.5f, (m_xOuterBox.MinY + m_xOuterBox.MaxY) * 0.5f,
							   (m_xOuterBox.MinZ + m_xOuterBox.MaxZ) * 0.5f);
		const Kelvo_Vector_3 q(-m_xOrient.x, -m_xOrient.y, -m_xOrient.z);
		const f32 w = m_xOrient.w;
		const Kelvo_Vector_3 d = xPosition - c;
		p = c + (q ^ d) * (2.0f * w) + q * (2.0f * (q * d)) + d * (w * w - q.MagnitudeSquared());
	}
	if (m_xInnerBox.Contains(p))
		return 1.0f;
	if (!m_xOuterBox.Contains(p))
		return 0.0f;
	return AxisShare(p.x, m_xInnerBox.MinX, m_xInnerBox.MaxX, m_xOuterBox.MinX, m_xOuterBox.MaxX) *
		   AxisShare(p.y, m_xInnerBox.MinY, m_xInnerBox.MaxY, m_xOuterBox.MinY, m_xOuterBox.MaxY) *
		   AxisShare(p.z, m_xInnerBox.MinZ, m_xInnerBox.MaxZ, m_xOuterBox.MinZ, m_xOuterBox.MaxZ);
}
