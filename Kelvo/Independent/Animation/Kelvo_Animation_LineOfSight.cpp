// The queries that place an animated model in the world: line of sight against the posed model and
// what hangs on it, the module test against the current camera's view, the ground below the model,
// its lighting, and the colour and alpha handed down to the carried models.
#include <algorithm>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_Solution.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_Module.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"

namespace
{
// The state of one full module test, read and written by its callback.
Kelvo_Animation* g_pxCallbackAnim = nullptr;
bool g_bCallbackFoundVisModule = false;
u32 g_uCallbackNumModulesFound = 0;
bool g_bCallbackInNonExteriorModule = false;

constexpr u32 kuModuleListLength = 8;
constexpr u32 kuModulesOverflowed = 0xFFFFFFFFu;
// Ends a module list that has fewer than eight entries. In entry 0 it means that nothing is
// cached, which forces a full test at the next query.
constexpr u16 kusNoModule = 0xFFFF;
constexpr u32 kuRenderFlagOwnColourOnly = 0x04000000u;
constexpr f32 kfGroundRange = 10000.0f;
// The ground ray starts this far above the model's origin, so that a floor level with the origin
// is still in front of the ray.
constexpr f32 kfGroundRayLift = 0.1f;

// The render list holds one bit mask per module, and the module counts as visible when the current
// camera's bit is set. A missing list or an index out of range gives false.
bool IsModuleVisibleToCurCam(unsigned int uModule)
{
	const Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	return rxModules.RenderList && uModule < u32(rxModules.NumberOfModules) &&
		   (rxModules.RenderList[uModule] & Kelvo_Camera::s_ucCameraIndexBitFlag) != 0;
}

// Writes a hit on a sphere at distance t: no bone or attachment, the normal from the centre.
void WriteSphereHit(const Kelvo_LOS_InputData& rxInput, Kelvo_LOS_OutputData& rxOutput, const Kelvo_Vector_3& xCentre, f32 t)
{
	Kelvo_Vector_3 xNormal = rxInput.m_xOrigin + rxInput.m_xDirection * t - xCentre;
	// A hit point that coincides with the centre gives no direction, so the normal already in the
	// output is left as it was.
	if (xNormal.Normalise() != 0.0f)
		rxOutput.m_xNormal = xNormal;
	rxOutput.m_iHitBoneID = -1;
	rxOutput.m_iHitAttachmentID = -1;
	rxOutput.m_fDistanceToIntersection = t;
	rxOutput.m_usPolyFlags = 0;
	rxOutput.m_sMaterialID = -1;
}

// The ray against a sphere: true, writing the hit, when it meets it nearer than the output's distance.
bool SphereTest(const Kelvo_LOS_InputData& rxInput, Kelvo_LOS_OutputData& rxOutput, const Kelvo_Vector_3& xCentre, f32 fRadius)
{
	f32 t = 0.0f;
	if (!Kelvo_Maths::RayIntersectsSphere(rxInput.m_xOrigin, rxInput.m_xDirection, xCentre, fRadius, &t, false) ||
		t >= rxOutput.m_fDistanceToIntersection)
		return false;
	WriteSphereHit(rxInput, rxOutput, xCentre, t);
	return true;
}

// The model that carries this one, however far up (itself when nothing carries it).
Kelvo_Animation* RootCarrier(const Kelvo_Animation* pxAnimation)
{
	// The ground and lighting caches of a carrier are written by const queries of what it carries.
	Kelvo_Animation* pxRoot = const_cast<Kelvo_Animation*>(pxAnimation);
	// The walk ends only at a model without a parent, so the parent links must never form a loop.
	while (pxRoot->m_pxParent)
		pxRoot = pxRoot->m_pxParent;
	return pxRoot;
}
} // namespace

bool Kelvo_Animation::LOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrient, const Kelvo_LOS_InputData* pxInput,
							  Kelvo_LOS_OutputData* pxOutput) const
{
	if (!Skin || !Skin->m_pxSectionBoundingBoxData || !pxInput || !pxOutput)
		return false;
	const Kelvo_LOS_InputData& rxInput = *pxInput;
	Kelvo_LOS_OutputData& rxOutput = *pxOutput;
	const Kelvo_Hierarchy_Tween& rxStore = m_xRootControllerGroup.m_xTweenStore;
	// Never rendered: a sphere about a point above the model's origin, and nothing hung on it.
	if (!rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid) || !rxStore.m_pxPosition)
	{
		// Y grows downwards, so subtracting the lift raises the centre. A root box from MinY -1.5
		// to MaxY 0.25 puts the sphere's centre 1.75 above the origin; without a valid box the
		// bounding radius is used as the lift.
		const Kelvo_Hierarchy_SectionBoundingBox& rxRootBox = Skin->m_pxSectionBoundingBoxData[0];
		const f32 fLift = rxRootBox.IsValid() ? rxRootBox.m_xBB.MaxY - rxRootBox.m_xBB.MinY : Skin->m_fBoundingRadius;
		return SphereTest(rxInput, rxOutput, Kelvo_Vector_3(xPosition.x, xPosition.y - fLift, xPosition.z), Skin->m_fBoundingRadius);
	}

	bool bHit = false;
	f32 t = 0.0f;
	// The posed bounding sphere is only a gate for the section tests. Its distance is compared
	// with the output, and written there, only when the input asks for the sphere alone.
	if (Kelvo_Maths::RayIntersectsSphere(rxInput.m_xOrigin, rxInput.m_xDirection, m_xBSCentre, m_fBSRadius, &t, false))
	{
		if (rxInput.BoundingSphereOnly())
		{
			if (t < rxOutput.m_fDistanceToIntersection)
			{
				WriteSphereHit(rxInput, rxOutput, m_xBSCentre, t);
				bHit = true;
			}
		}
		else
			bHit = SectionsLOSTest(xPosition, xOrient, rxInput, rxOutput);
	}
	// What hangs on the model is tested whether or not its own sphere was met.
	const bool bAttachmentHit = AttachmentsLOSTest(xPosition, xOrient, pxInput, pxOutput);
	return bHit || bAttachmentHit;
}

bool Kelvo_Animation::AttachmentsLOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrient,
										 const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) const
{
	bool bHit = false;
	for (const Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment; pxAttachment = pxAttachment->m_pxNextAttachment)
	{
		Kelvo_Vector_3 xAt;
		Kelvo_Matrix_3x3 xAtOrient;
		if (!pxAttachment->m_uCanBeTestedForLOS || !pxAttachment->GetParentRelativePosition(&xAt, &xAtOrient) ||
			!pxAttachment->LOSTest(xPosition + xAt * xOrient, xOrient * xAtOrient, pxInput, pxOutput))
			continue;
		// The bone is this model's; an attachment id written by a deeper model stays.
		pxOutput->m_iHitBoneID = pxAttachment->GetBoneID();
		// Section and sphere hits write -1, which also clears an id left by an earlier, farther
		// hit. If the nested test left 7, the 7 stays; if it left -1, this attachment's own id
		// goes in.
		if (pxOutput->m_iHitAttachmentID == -1)
			pxOutput->m_iHitAttachmentID = pxAttachment->m_iID;
		bHit = true;
	}
	return bHit;
}

bool Kelvo_Animation::SectionsLOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrient,
									  const Kelvo_LOS_InputData& rxInput, Kelvo_LOS_OutputData& rxOutput) const
{
	// The loop below reads the bone placements from the shared workspace, so nothing that refills
	// it for another model may run before the loop ends. LOSTest keeps to this by testing
	// attachments only afterwards.
	UpdateBoneWorkspace(m_xRootControllerGroup.m_xTweenStore, xPosition, xOrient);
	const s32 iBones = std::min(Skin->NumberOfBones, s32(Kelvo_Hierarchy_Skin::kiMaxBones));
	bool bHit = false;
	for (s32 i = 0; i < iBones; ++i)
	{
		const Kelvo_Hierarchy_SectionBoundingBox& rxSection = Skin->m_pxSectionBoundingBoxData[i];
		if (rxSection.IsIgnoredForLOS())
			continue;
		const Kelvo_Vector_3& P = g_xBonePositionWorkspace[i];
		const Kelvo_Matrix_3x3& O = g_xBoneOrientationWorkspace[i];
		// A section with a collision mesh is judged by the mesh alone. A miss does not fall back
		// to the box, the box need not be valid, and the bone scale is not applied.
		if (const Kelvo_CollisionMesh* pxMesh = Skin->SectionData ? Skin->SectionData[i].m_pxCollisionMesh : nullptr)
		{
			if (pxMesh->LOSTest(P, O, rxInput, rxOutput))
			{
				rxOutput.m_iHitBoneID = i;
				rxOutput.m_iHitAttachmentID = -1;
				bHit = true;
			}
			continue;
		}
		if (!rxSection.IsValid())
			continue;
		Kelvo_Bounding_Box xBox = rxSection.m_xBB;
		if (rxInput.UseBoneScale())
		{
			// The scaling is about the bone's origin and not the box's centre, so it moves the box
			// as well as resizing it: with a scale of 2, an x range of 0.2 to 0.4 becomes 0.4 to
			// 0.8.
			const Kelvo_Vector_3& s = rxInput.m_xBoneScale;
			xBox = Kelvo_Bounding_Box(xBox.MinX * s.x, xBox.MaxX * s.x, xBox.MinY * s.y, xBox.MaxY * s.y, xBox.MinZ * s.z,
									  xBox.MaxZ * s.z);
		}
		f32 t = 0.0f;
		bool bInside = false;
		Kelvo_Vector_3 xNormal;
		// The ray is taken into the bone's space, where the box is aligned with the axes. A
		// rotation keeps lengths, so t can be compared directly with the world distance in the
		// output; only the normal has to be turned back.
		if (!Kelvo_Maths::RayIntersectsBoundingBox(O.ApplyTranspose(rxInput.m_xOrigin - P), O.ApplyTranspose(rxInput.m_xDirection),
												  xBox, &t, nullptr, &bInside, &xNormal) ||
			t >= rxOutput.m_fDistanceToIntersection)
			continue;
		rxOutput.m_iHitBoneID = i;
		rxOutput.m_iHitAttachmentID = -1;
		rxOutput.m_fDistanceToIntersection = t;
		rxOutput.m_xNormal = xNormal * O;
		rxOutput.m_sMaterialID = -1;
		rxOutput.m_usPolyFlags = 0;
		rxOutput.m_bStartedInside = bInside;
		bHit = true;
	}
	return bHit;
}

bool Kelvo_Animation::IsInModuleVisibleToCurCam(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOrient) const
{
	if (!Skin)
		return false;
	// The module cache is kept by this const query.
	Kelvo_Animation& rxThis = const_cast<Kelvo_Animation&>(*this);
	// The cached list is reused while the model is within 0.1 units of the cached position (0.01
	// squared), or until eight frames have passed since the last full test. A model that keeps
	// moving after a test at frame 100 is tested again from frame 108; one that stays put keeps
	// its list.
	const bool bFullTest = m_ausIntersectingModules[0] == kusNoModule ||
						   ((xPos - m_xCachedPos).MagnitudeSquared() >= 0.01f && Kelvo_Timers::s_uFrameNumber >= m_uNextFrameForFullTest);
	if (!bFullTest)
	{
		// Only the list of modules is cached. Visibility is looked up at every call, so the answer
		// follows the current camera even when the model has not moved.
		for (u32 i = 0; i < kuModuleListLength && m_ausIntersectingModules[i] != kusNoModule; ++i)
			if (IsModuleVisibleToCurCam(m_ausIntersectingModules[i]))
				return true;
		return false;
	}

	// The callback receives nothing but a module index, so everything else passes through these
	// globals. They must be reset before each tree test, and two tests must not overlap.
	g_pxCallbackAnim = &rxThis;
	g_bCallbackFoundVisModule = false;
	g_uCallbackNumModulesFound = 0;
	g_bCallbackInNonExteriorModule = false;
	Kelvo_Bounding_Box xBox;
	xBox.FromOBB(m_xRootControllerGroup.m_xTweenStore.m_xBoundingBox, xOrient, false);
	xBox = Kelvo_Bounding_Box(xBox.MinX + xPos.x, xBox.MaxX + xPos.x, xBox.MinY + xPos.y, xBox.MaxY + xPos.y, xBox.MinZ + xPos.z,
							  xBox.MaxZ + xPos.z);
	Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	// Without modules there is nothing to cull against, so the model counts as visible.
	if (rxModules.NumberOfModules < 1)
		return true;
	rxModules.TestModuleTree(xBox, IntersectingModuleCallback);
	// A list that is empty or did not fit is not kept, so the next query runs the full test again.
	// The visibility result of this test still holds, as the callback goes on checking modules
	// after the overflow.
	if (g_uCallbackNumModulesFound == 0 || g_uCallbackNumModulesFound == kuModulesOverflowed)
		rxThis.m_ausIntersectingModules[0] = kusNoModule;
	else
	{
		// Exactly eight modules fill the list and leave no room for the end mark; the reading loop
		// then stops at its length.
		if (g_uCallbackNumModulesFound < kuModuleListLength)
			rxThis.m_ausIntersectingModules[g_uCallbackNumModulesFound] = kusNoModule;
		rxThis.m_uNextFrameForFullTest = Kelvo_Timers::s_uFrameNumber + 8;
		rxThis.m_xCachedPos = xPos;
	}
	return g_bCallbackFoundVisModule;
}

void Kelvo_Animation::IntersectingModuleCallback(const unsigned int uIdx)
{
	const Kelvo_Environment* pxEnvironment = Kelvo_Environment_System::s_pxCurrentEnvironment;
	if (pxEnvironment && pxEnvironment->Modules && uIdx < u32(pxEnvironment->NumberOfModules) &&
		(pxEnvironment->Modules[uIdx].m_uModuleFlags & Kelvo_Environment_Module::kuFlagScenery) != 0)
		return;
	const bool bInterior = !Kelvo_Module_System::s_xHandler.IsExteriorModule(uIdx);
	// The first interior module throws away what the exterior ones gave, and later exterior ones
	// are ignored, so the order of the calls does not matter. Exterior 4, interior 2, exterior 9
	// leaves only 2 in the list, and only 2 decides visibility.
	if (bInterior && !g_bCallbackInNonExteriorModule)
	{
		g_bCallbackInNonExteriorModule = true;
		g_bCallbackFoundVisModule = false;
		g_uCallbackNumModulesFound = 0;
	}
	if (bInterior != g_bCallbackInNonExteriorModule)
		return;
	if (!g_bCallbackFoundVisModule)
		g_bCallbackFoundVisModule = IsModuleVisibleToCurCam(uIdx);
	// The ninth module turns the count into the overflow mark. The mark is neither below nor equal
	// to the list length, so further modules leave it alone.
	if (g_uCallbackNumModulesFound < kuModuleListLength)
		g_pxCallbackAnim->m_ausIntersectingModules[g_uCallbackNumModulesFound++] = u16(uIdx);
	else if (g_uCallbackNumModulesFound == kuModuleListLength)
		g_uCallbackNumModulesFound = kuModulesOverflowed;
}

void Kelvo_Animation::FindGround(f32 fMaxHeight)
{
	const f32 fRange = fMaxHeight != 0.0f ? fMaxHeight : kfGroundRange;
	// A cached hit holds for any range; a cached miss only for ranges up to the one that missed.
	if ((m_usAllBitFlags & kusHeightAboveGroundValid) && (m_fGroundMissRange == 0.0f || fRange <= m_fGroundMissRange))
		return;
	Kelvo_LOS_InputData xInput;
	xInput.Initialise(m_xPosition, Kelvo_Vector_3(0.0f, 1.0f, 0.0f), Kelvo_LOS_InputData::kuNoEntity, fRange);
	xInput.m_xOrigin.y -= kfGroundRayLift;
	const Kelvo_LOS_OutputData& rxGround = *Kelvo_LOS::TestAgainstEnvironment(&xInput);
	// Measured from the model's origin and not from the lifted ray start: a hit at distance 2.1
	// gives a height of 2.0.
	m_fHeightAboveGround = xInput.m_xOrigin.y + rxGround.m_fDistanceToIntersection - m_xPosition.y;
	m_sGroundMaterialID = rxGround.m_sMaterialID;
	// Zero marks a hit. It cannot be confused with a missed range, because a requested range of
	// zero was replaced by the default above.
	m_fGroundMissRange = rxGround.m_bHitEnvironment ? 0.0f : fRange;
	m_usAllBitFlags |= kusHeightAboveGroundValid;
}

f32 Kelvo_Animation::GetGroundYPosition(f32* pfHeightAboveGround, f32 fMaxHeight) const
{
	// A carried model answers with the ground below its outermost carrier, so all models on one
	// carrier share a single cached ray.
	Kelvo_Animation* pxRoot = RootCarrier(this);
	pxRoot->FindGround(fMaxHeight);
	if (pfHeightAboveGround)
		*pfHeightAboveGround = pxRoot->m_fHeightAboveGround;
	return pxRoot->m_xPosition.y + pxRoot->m_fHeightAboveGround;
}

s16 Kelvo_Animation::GetGroundMaterialID() const
{
	Kelvo_Animation* pxRoot = RootCarrier(this);
	// Zero asks for the default range, so a miss cached at a shorter range does not answer this
	// query.
	pxRoot->FindGround(0.0f);
	return pxRoot->m_sGroundMaterialID;
}

void Kelvo_Animation::UpdateLighting(u32 uRenderFlags) const
{
	// Only the outermost carrier computes lighting. A carried model's own colour and position
	// therefore play no part here.
	if (m_pxParent)
	{
		m_pxParent->UpdateLighting(uRenderFlags);
		return;
	}
	if (uRenderFlags & kuRenderFlagOwnColourOnly)
	{
		Kelvo_SphericalHarmonics_Order2_RGB& rxIrradiance = Kelvo_GI_Solution::s_xSHForCurrentRender;
		// With the other coefficients cleared, the first one of each channel gives the same light
		// from every direction, so the model shows its flat colour without shading.
		rxIrradiance.Clear();
		rxIrradiance.m_afRedCoefficients[0] = m_xRGBA.m_fR;
		rxIrradiance.m_afGreenCoefficients[0] = m_xRGBA.m_fG;
		rxIrradiance.m_afBlueCoefficients[0] = m_xRGBA.m_fB;
		return;
	}
	const Kelvo_Hierarchy_Tween& rxStore = m_xRootControllerGroup.m_xTweenStore;
	if (!Skin || !rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid) || !rxStore.m_pxPosition || Skin->NumberOfBones < 1)
		return;
	// The skin's box centre, moved with bone 0 from its rest place; the box offset is not turned.
	const Kelvo_Vector_3& xBone0 = rxStore.m_pxPosition[0].Position;
	Kelvo_Vector_3 xBone0World = xBone0;
	// The store may already hold world positions; applying the model's placement again would move
	// the point twice.
	if (!rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace))
	{
		m_xOrient.RotateVector(xBone0, xBone0World);
		xBone0World = m_xPosition + xBone0World;
	}
	const Kelvo_Bounding_Box& rxBox = Skin->m_xBB;
	// Subtracting the rest place leaves only how far bone 0 has moved. With a box centre at y
	// -1.0, a rest place at y -0.9 and the bone now at y 4.1, the point lies at y 4.0.
	const Kelvo_Vector_3 xPoint = Kelvo_Vector_3((rxBox.MinX + rxBox.MaxX) * 0.5f, (rxBox.MinY + rxBox.MaxY) * 0.5f,
												 (rxBox.MinZ + rxBox.MaxZ) * 0.5f) +
								  xBone0World - Skin->BoneRestPosition[0];
	const bool bJustLightOnce = (m_usAllBitFlags & kusJustLightOnce) != 0;
	// The lighting solution is made and kept by this const update.
	Kelvo_Lighting_Solution*& rpxSolution = const_cast<Kelvo_Animation*>(this)->m_pxLightingSolution;
	// A model lit once keeps the point from its first update, even if it moves later; others pass
	// on the new point before each recalculation.
	if (!rpxSolution)
	{
		rpxSolution = new Kelvo_Lighting_Solution(true, !bJustLightOnce);
		rpxSolution->SetPosition(xPoint);
	}
	else if (!bJustLightOnce)
		rpxSolution->SetPosition(xPoint);
	rpxSolution->RecalculateLighting(true, !bJustLightOnce);
}

// Attachments are called with true, so the alpha is handed on down the chain of carried models and
// not just to the first level.
void Kelvo_Animation::SetAlpha(const f32 fAlpha, bool bSetAttachments)
{
	m_xRGBA.m_fA = fAlpha;
	if (bSetAttachments)
		for (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment; pxAttachment = pxAttachment->m_pxNextAttachment)
			pxAttachment->SetAlpha(fAlpha, true);
}

// Alpha is left alone. UpdateLighting reads this colour when the own-colour flag is set, and then
// only on the outermost carrier.
void Kelvo_Animation::SetRGB(f32 fR, f32 fG, f32 fB, bool bPropogateToAttachments)
{
	m_xRGBA.m_fR = fR;
	m_xRGBA.m_fG = fG;
	m_xRGBA.m_fB = fB;
	if (bPropogateToAttachments)
		for (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment; pxAttachment = pxAttachment->m_pxNextAttachment)
			pxAttachment->SetRGB(fR, fG, fB, true);
}
