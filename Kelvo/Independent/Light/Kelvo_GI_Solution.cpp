#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"

#include <cstring>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"

Kelvo_GI_Solution_Handler Kelvo_GI_Solution::s_xHandler;
Kelvo_SphericalHarmonics_Order2_RGB Kelvo_GI_Solution::s_xSHForCurrentRender;

namespace
{
constexpr f32 kfDistanceBias = 0.001f;
constexpr f32 kfConstantScale = 0.23529412f;
constexpr f32 kfLinearScale = 0.47058827f;
} // namespace

u32 Kelvo_GI_IrradianceSample::GetPlaneSplitFlag() const
{
	u32 uBits;
	std::memcpy(&uBits, &m_afPosition[1], sizeof(uBits));
	return uBits & 3u;
}

void Kelvo_GI_Solution::Initialise() { s_xHandler.Reset(); }
void Kelvo_GI_Solution::Reset() { s_xHandler.Reset(); }
void Kelvo_GI_Solution::Shutdown() { s_xHandler.Reset(); }

void Kelvo_GI_Solution_Handler::Reset()
{
	delete[] m_pxSamples;
	m_pxSamples = nullptr;
	m_uNumberOfSamples = 0;
	m_uNumberOfProximalSamples = 0;
}

bool Kelvo_GI_Solution_Handler::ReadSamples(Kelvo_BE_Cursor& rxCursor, u32 uCount, const f32 (&afMinimum)[12],
											const f32 (&afScale)[12], const char*& rszWhy, u32& ruBadSample)
{
	if (u64(uCount) * sizeof(Kelvo_GI_IrradianceSample) > rxCursor.Remaining())
	{
		rszWhy = "its samples run past the chunk";
		ruBadSample = 0;
		return false;
	}
	Kelvo_GI_IrradianceSample* pxSamples = new (std::nothrow) Kelvo_GI_IrradianceSample[uCount];
	if (!pxSamples)
	{
		rszWhy = "its samples cannot be held";
		ruBadSample = 0;
		return false;
	}
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_GI_IrradianceSample& rxSample = pxSamples[i];
		for (f32& rf : rxSample.m_afPosition)
			rf = rxCursor.ReadF32();
		rxCursor.ReadBytes(rxSample.m_aucCompressedCoefficients, sizeof(rxSample.m_aucCompressedCoefficients));
		// Entry 0 is not in the tree; every other sample's axis is used by the search.
		if (i > 0 && rxSample.GetPlaneSplitFlag() == 3)
		{
			delete[] pxSamples;
			rszWhy = "a sample's split axis is 3, which names no axis";
			ruBadSample = i;
			return false;
		}
	}
	Reset();
	m_pxSamples = pxSamples;
	m_uNumberOfSamples = uCount;
	std::memcpy(m_afDecompressCoefficientMinimum, afMinimum, sizeof(m_afDecompressCoefficientMinimum));
	std::memcpy(m_afDecompressCoefficientScale, afScale, sizeof(m_afDecompressCoefficientScale));
	return true;
}

void Kelvo_GI_Solution_Handler::Decompress(u32 uSample, Kelvo_SphericalHarmonics_Order2_RGB& rxSH) const
{
	const u8* pucBytes = m_pxSamples[uSample].m_aucCompressedCoefficients;
	for (u32 k = 0; k < Kelvo_SphericalHarmonics_Order2_RGB::kuCoefficients; ++k)
		rxSH.m_afCoefficient[k] = f32(pucBytes[k]) * m_afDecompressCoefficientScale[k] + m_afDecompressCoefficientMinimum[k];
}

// The samples are a balanced tree in an array: node n's children are 2n and 2n + 1, entry 0 is not in
// it, and each parent splits space along its sample's axis. No samples (a count of 1 holds entry 0
// alone) give no light but the linear terms' -1 along y.
void Kelvo_GI_Solution_Handler::GetStaticIrradiance(Kelvo_SphericalHarmonics_Order2_RGB& rxSH, const Kelvo_Vector_3& xPosition)
{
	rxSH.Clear();
	m_uNumberOfProximalSamples = 0;
	if (!m_pxSamples || m_uNumberOfSamples < 2)
	{
		for (u32 c = 0; c < 3; ++c)
			rxSH.Channel(c)[2] = -1.0f;
		return;
	}
	const f32 afQuery[3] = {xPosition.x, xPosition.y, xPosition.z};
	m_uNumberOfProximalSamples = FindProximalSamples(afQuery);
	BlendProximalSamples(rxSH);
}

// Each stack entry holds a node and the squared distance to the plane that parts it from the query (0
// for a near child). A far child whose plane is no nearer than the farthest of six held when it comes
// off the stack holds nothing nearer, so it is passed over with its subtree: the neighbours found are
// those of the full walk. Until six are held every sample visited is taken, then one nearer than the
// farthest held replaces it. (Keeping the six in a small object of their own, with its own offer, cost
// the lookup a tenth of its time.)
u32 Kelvo_GI_Solution_Handler::FindProximalSamples(const f32 (&afQuery)[3])
{
	u32 auStack[kuStackEntries];
	f32 afPlane[kuStackEntries];
	u32 uDepth = 0;
	auStack[uDepth] = 0;
	afPlane[uDepth++] = 0.0f;
	u32 uHeld = 0, uLargestSlot = 0;
	f32 fLargest = -1.0f;
	const u32 uLastParent = m_uNumberOfSamples - 1;
	u32 uNode = 1;
	f32 fPlane = 0.0f;
	while (uNode != 0)
	{
		if (uHeld == kuNeighbours && fPlane >= fLargest)
		{
			--uDepth;
			uNode = auStack[uDepth];
			fPlane = afPlane[uDepth];
			continue;
		}
		const Kelvo_GI_IrradianceSample& rxSample = m_pxSamples[uNode];
		const f32* pfPos = rxSample.m_afPosition;
		if (2 * u64(uNode) < uLastParent)
		{
			const u32 uAxis = rxSample.GetPlaneSplitFlag();
			const f32 d = afQuery[uAxis] - pfPos[uAxis];
			const u32 uNear = d > 0.0f ? 2 * uNode + 1 : 2 * uNode;
			// The tree is at most 32 levels deep, so the stack holds both children of every level.
			if ((uHeld < kuNeighbours || d * d < fLargest) && uDepth < kuStackEntries)
			{
				auStack[uDepth] = uNear ^ 1u;
				afPlane[uDepth++] = d * d;
			}
			if (uDepth < kuStackEntries)
			{
				auStack[uDepth] = uNear;
				afPlane[uDepth++] = 0.0f;
			}
		}
		const f32 dx = afQuery[0] - pfPos[0], dy = afQuery[1] - pfPos[1], dz = afQuery[2] - pfPos[2];
		const f32 fDistance = dx * dx + dy * dy + dz * dz;
		if (uHeld < kuNeighbours)
		{
			m_ppxProximalSamples[uHeld] = &rxSample;
			m_fProximalSampleDistancesSquared[uHeld] = fDistance;
			if (fDistance > fLargest)
			{
				fLargest = fDistance;
				uLargestSlot = uHeld;
			}
			++uHeld;
		}
		else if (fDistance < fLargest)
		{
			m_ppxProximalSamples[uLargestSlot] = &rxSample;
			m_fProximalSampleDistancesSquared[uLargestSlot] = fDistance;
			fLargest = -1.0f;
			for (u32 j = 0; j < kuNeighbours; ++j)
				if (m_fProximalSampleDistancesSquared[j] > fLargest)
				{
					fLargest = m_fProximalSampleDistancesSquared[j];
					uLargestSlot = j;
				}
		}
		--uDepth;
		uNode = auStack[uDepth];
		fPlane = afPlane[uDepth];
	}
	return uHeld;
}

// The proximal samples' coefficients weighted by the inverse of their squared distance (biased, so
// that a sample at the query counts without dividing by zero), the weights adding to 1.
void Kelvo_GI_Solution_Handler::BlendProximalSamples(Kelvo_SphericalHarmonics_Order2_RGB& rxSH)
{
	f32 fWeights = 0.0f;
	Kelvo_SphericalHarmonics_Order2_RGB xSample;
	for (u32 j = 0; j < m_uNumberOfProximalSamples; ++j)
	{
		m_fProximalSampleDistancesSquared[j] += kfDistanceBias;
		const f32 w = 1.0f / m_fProximalSampleDistancesSquared[j];
		Decompress(u32(m_ppxProximalSamples[j] - m_pxSamples), xSample);
		rxSH.AddScaled(xSample, w);
		fWeights += w;
	}
	const f32 fScale = 1.0f / fWeights;
	for (f32& rf : rxSH.m_afCoefficient)
		rf *= fScale;
}

void Kelvo_GI_Solution_Handler::GetDynamicIrradiance(Kelvo_SphericalHarmonics_Order2_RGB& rxSH,
													 const Kelvo_Vector_3& xPosition) const
{
	rxSH.Clear();
	if (Kelvo_Photon_System::s_pxDynamicPhotonList)
		Kelvo_Photon_System::s_pxDynamicPhotonList->ForEachInUse([&](int, const Kelvo_Photon& rxPhoton) {
			const f32 r = rxPhoton.m_fRange;
			if (!(rxPhoton.m_uFlags & Kelvo_Photon::kuActive) || !(r > 0.0f))
				return;
			Kelvo_Vector_3 v = rxPhoton.m_xPosition - xPosition;
			const f32 d = v.Magnitude();
			if (d >= r)
				return;
			if (d > 0.0f)
				v = v * (1.0f / d);
			const f32 f = 1.0f - d / r;
			const f32 afColour[3] = {rxPhoton.m_fR, rxPhoton.m_fG, rxPhoton.m_fB};
			for (u32 c = 0; c < 3; ++c)
			{
				f32* pf = rxSH.Channel(c);
				const f32 fc = f * afColour[c];
				pf[0] += fc;
				pf[1] += fc * v.x;
				pf[2] += fc * v.y;
				pf[3] += fc * v.z;
			}
		});
	for (u32 c = 0; c < 3; ++c)
	{
		f32* pf = rxSH.Channel(c);
		pf[0] *= kfConstantScale;
		pf[1] *= kfLinearScale;
		pf[2] *= kfLinearScale;
		pf[3] *= kfLinearScale;
	}
}
