// The second character's grapple points and beam: a cache of the grapple attractors around him,
// refilled after he has moved more than 5 m along some axis; each frame the nearest end node within
// 30 m, within 60 degrees of his facing and in clear sight from his eye; and the beam from his hand to
// the point, growing out over 0.2 s and kept on the hand while it lives.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"

namespace
{
// The cache is refilled after a move of more than this along some axis, from a box this far round him.
constexpr f32 kfRefillDistance = 5.0f;
constexpr f32 kfCacheReach = 35.0f;
constexpr f32 kfGrappleRange = 30.0f;
constexpr f32 kfMinFacingDot = 0.5f; // 60 degrees off the facing at most
// The sight line stops this short of the node, so that what holds the point does not hide it.
constexpr f32 kfSightShortfall = 0.5f;
constexpr u32 kuIgnoredPolyFlags = 4;
constexpr f32 kfBeamGrowTime = 0.2f;
} // namespace

// The beam's look: white, 10 cm thick, still, kept until it is released; its tile is found by the
// first client constructor.
Kelvo_Beam_Template g_xGrappleBeamTemplate = [] {
	Kelvo_Beam_Template xTemplate;
	xTemplate.fInitialRadius = 0.1f;
	xTemplate.fEndRadius = 0.1f;
	xTemplate.fNearSpeed = 0.0f;
	xTemplate.fFarSpeed = 0.0f;
	xTemplate.fDecayRate = 0.0f;
	xTemplate.uTileHashID = Vand_ClientEntity_Jorv::kuGrappleBeamTile;
	xTemplate.iTileHandle = -1;
	return xTemplate;
}();

void Vand_ClientEntity_Jorv::_GrappleAttractor_Callback(void* pxThis, const Kelvo_Attractor_Compiled* pxAttractor)
{
	auto* pxJorv = static_cast<Vand_ClientEntity_Jorv*>(pxThis);
	// The cache keeps the first 16 it is given.
	if (pxAttractor->m_xType != kuGrappleAttractorType || pxJorv->m_uNumGrappleAttractors >= kuMaxGrappleAttractors)
		return;
	pxJorv->m_auGrappleAttractorIDs[pxJorv->m_uNumGrappleAttractors++] = pxAttractor->m_uID;
}

void Vand_ClientEntity_Jorv::UpdateGrappleAttractors()
{
	Kelvo_Attractor_System* pxAttractors = Kelvo_Attractor_System::s_pxInstance;
	const Kelvo_Vector_3 xPosition = GetCurrentPosition();
	const Kelvo_Vector_3 xMoved = xPosition - m_xLastGrappleAttractorCachePoint;
	if (std::fabs(xMoved.x) > kfRefillDistance || std::fabs(xMoved.y) > kfRefillDistance ||
		std::fabs(xMoved.z) > kfRefillDistance)
	{
		m_xLastGrappleAttractorCachePoint = xPosition;
		m_uNumGrappleAttractors = 0;
		if (pxAttractors)
		{
			const Kelvo_Bounding_Box xBox(xPosition.x - kfCacheReach, xPosition.x + kfCacheReach, xPosition.y - kfCacheReach,
										  xPosition.y + kfCacheReach, xPosition.z - kfCacheReach, xPosition.z + kfCacheReach);
			pxAttractors->CollectAttractors(xBox, _GrappleAttractor_Callback, this);
		}
	}
	m_uBestGrappleAttractorID = 0;
	f32 fBest = 1e30f;
	if (!pxAttractors)
		return;
	const Kelvo_Matrix_3x3 xOrientation = GetCurrentOrientation();
	const Kelvo_Vector_3 xFacing(xOrientation.e13, xOrientation.e23, xOrientation.e33);
	const Kelvo_Vector_3 xEye(xPosition.x, xPosition.y - GetHeight(), xPosition.z);
	for (u32 i = 0; i < m_uNumGrappleAttractors; ++i)
	{
		const Kelvo_Attractor_Compiled* pxAttractor = pxAttractors->FindCompiledAttractor(m_auGrappleAttractorIDs[i]);
		if (!pxAttractor)
			continue;
		for (u32 j = 0; j < 2; ++j)
		{
			const Kelvo_Vector_3& rxNode = pxAttractor->m_axNodes[j].m_xPosition;
			Kelvo_Vector_3 xTo = rxNode - xPosition;
			const f32 fDistance = xTo.Magnitude();
			if (fDistance != 0.0f)
				xTo.Normalise();
			if (fDistance > kfGrappleRange || xTo * xFacing < kfMinFacingDot)
				continue;
			Kelvo_Vector_3 xSight = rxNode - xEye;
			if (xSight.Magnitude() != 0.0f)
				xSight.Normalise();
			Kelvo_LOS_InputData xInput;
			xInput.Initialise(xEye, xSight, GetGuid(), fDistance - kfSightShortfall, false, kuIgnoredPolyFlags);
			const Kelvo_LOS_OutputData* pxOutput = Kelvo_LOS::TestAgainstEverything(&xInput);
			const bool bBlocked = pxOutput && (pxOutput->m_bHitEnvironment || pxOutput->m_uHitEntity != 0);
			const f32 fSeen = pxOutput ? pxOutput->m_fDistanceToIntersection : fDistance - kfSightShortfall;
			Vand_DebugInfo_Line::Create(xEye, xEye + xSight * fSeen,
										bBlocked ? Kelvo_RGBA(1.0f, 0.0f, 0.0f, 1.0f) : Kelvo_RGBA(0.0f, 1.0f, 0.0f, 1.0f),
										0.0f, 0);
			if (!bBlocked && fDistance < fBest)
			{
				fBest = fDistance;
				m_uBestGrappleAttractorID = pxAttractor->m_uID;
				m_uGrappleAttractorNode = j;
			}
		}
	}
}

bool Vand_ClientEntity_Jorv::GetGrappleHand(Kelvo_Vector_3& rxHand) const
{
	const Kelvo_Animation* pxBody = GetModelAnimation();
	return pxBody && pxBody->GetMarkerLocationFromHash(kuGrappleHandMarker, &rxHand, nullptr, true, -1);
}

void Vand_ClientEntity_Jorv::CreateGrappleBeam(const Kelvo_Vector_3& xGrappleTarget)
{
	if (m_uGrappleBeamID != 0)
	{
		m_xGrappleTarget = xGrappleTarget;
		m_fGrappleLifetime = 0.0f;
		return;
	}
	Kelvo_Vector_3 xHand;
	if (!GetGrappleHand(xHand))
		return;
	Kelvo_Beam* pxBeam = Kelvo_Beam_System::CreateBeam(xHand, xGrappleTarget, g_xGrappleBeamTemplate);
	if (!pxBeam)
		return;
	pxBeam->m_eTranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	m_uGrappleBeamID = pxBeam->m_uID;
	m_xGrappleTarget = xGrappleTarget;
	m_fGrappleLifetime = 0.0f;
}

void Vand_ClientEntity_Jorv::DestroyGrappleBeam()
{
	if (m_uGrappleBeamID == 0)
		return;
	Kelvo_Beam_System::DeallocateBeam(m_uGrappleBeamID);
	m_uGrappleBeamID = 0;
}

// The beam follows the hand; over its first 0.2 s its far end grows from the hand to the point. A
// frame without the hand leaves it as it was.
void Vand_ClientEntity_Jorv::UpdateGrappleBeam()
{
	if (m_uGrappleBeamID == 0)
		return;
	Kelvo_Beam* pxBeam = Kelvo_Beam_System::GetBeamByID(m_uGrappleBeamID);
	if (!pxBeam)
	{
		m_uGrappleBeamID = 0;
		return;
	}
	m_fGrappleLifetime += Kelvo_Timers::s_fGameTime;
	Kelvo_Vector_3 xHand;
	if (!GetGrappleHand(xHand))
		return;
	Kelvo_Vector_3 xFar = m_xGrappleTarget;
	if (m_fGrappleLifetime < kfBeamGrowTime)
		xFar = xHand + (m_xGrappleTarget - xHand) * (m_fGrappleLifetime / kfBeamGrowTime);
	pxBeam->SetPositions(xHand, xFar);
}
