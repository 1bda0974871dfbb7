/*
 * Keeps the depth-of-field band and its settings in static state. While an entity is followed,
 * each Update replaces the near and far depths, including any given to SetNearAndFarZ; with none
 * followed they stay as set. Render then decides from the depths and the strength whether the
 * platform is called.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_DepthOfField_System.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"

f32 Kelvo_DepthOfField_System::s_fCurrentNearZ = 0.0f;
f32 Kelvo_DepthOfField_System::s_fCurrentFarZ = 0.0f;
f32 Kelvo_DepthOfField_System::s_fFollowEntityDistInFront = 1.0f;
f32 Kelvo_DepthOfField_System::s_fFollowEntityDistBehind = 1.0f;
f32 Kelvo_DepthOfField_System::s_fCurrentStrength = 0.5f;
f32 Kelvo_DepthOfField_System::s_fCurrentSize = 4.0f;
u32 Kelvo_DepthOfField_System::s_uFollowEntity = kuNoEntity;

void Kelvo_DepthOfField_System::Reset()
{
	s_uFollowEntity = kuNoEntity;
	s_fFollowEntityDistInFront = 1.0f;
	s_fFollowEntityDistBehind = 1.0f;
	s_fCurrentNearZ = 0.0f;
	s_fCurrentFarZ = 0.0f;
	s_fCurrentSize = 4.0f;
	s_fCurrentStrength = 0.5f;
}

void Kelvo_DepthOfField_System::SetNearAndFarZ(f32 fNearZ, f32 fFarZ)
{
	s_fCurrentNearZ = fNearZ;
	s_fCurrentFarZ = fFarZ;
}

// The band itself changes only at the next Update. Passing kuNoEntity stops the following but
// leaves the last band in place.
void Kelvo_DepthOfField_System::SetFollowEntity(u32 uGuid, f32 fDistInFront, f32 fDistBehind)
{
	s_uFollowEntity = uGuid;
	s_fFollowEntityDistInFront = fDistInFront;
	s_fFollowEntityDistBehind = fDistBehind;
}

void Kelvo_DepthOfField_System::Update()
{
	if (s_uFollowEntity == kuNoEntity)
		return;
	const u32 uGuid = s_uFollowEntity;
	Kelvo_Vector_3 xFocus;
	if (const Kelvo_Entity_Renderable* pxEntity = Kelvo_Entity_Renderable::s_xRenderableList.FindIf(
			[uGuid](const Kelvo_Entity_Renderable& rxEntity) { return rxEntity.GetGuid() == uGuid && !rxEntity.IsReadyToBeDestroyed(); }))
		xFocus = pxEntity->GetCurrentPosition();
	else if (const Kelvo_Cutscene_Actor* pxActor = Kelvo_Cutscene_System::s_xHandler.FindCutsceneActor(uGuid))
		pxActor->GetSoundPosition(xFocus);
	else
		xFocus = Kelvo_Camera::GetPosition();
	// The position is projected in place, and from here on only its z is used, as the depth of the
	// focus point.
	Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xFocus, false);
	const f32 fNear = xFocus.z - s_fFollowEntityDistInFront, fFar = xFocus.z + s_fFollowEntityDistBehind;
	// Each end is held at 0 or above. A depth of 3 with distances 5 and 2 gives -2 and 5, stored
	// as 0 and 5; if both ends come out as 0, Render draws nothing.
	s_fCurrentNearZ = fNear < 0.0f ? 0.0f : fNear;
	s_fCurrentFarZ = fFar < 0.0f ? 0.0f : fFar;
}

void Kelvo_DepthOfField_System::Render()
{
	// One non-zero depth is enough, so a band from 0 to 5 still counts as on.
	if ((s_fCurrentNearZ != 0.0f || s_fCurrentFarZ != 0.0f) && s_fCurrentStrength != 0.0f)
		Platform_Render();
}
