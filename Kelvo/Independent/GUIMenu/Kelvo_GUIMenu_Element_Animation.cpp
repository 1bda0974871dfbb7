/*
 * Shows a 3D model inside a menu rectangle by borrowing the game's camera for the length of one
 * draw. The record, a copy or the setters store the skin and animation ids; Update turns them into
 * a model, and the setters also act on a model that already exists. Update advances the spin
 * angles, which Render turns into a matrix and hands to the model with the frame time. Until
 * Update has run with a non-zero skin, Render draws nothing.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Animation.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

typedef Kelvo_AnimationController_Animation Controller;

Kelvo_GUIMenu_Element_Animation::~Kelvo_GUIMenu_Element_Animation() { DestroyModel(); }

void Kelvo_GUIMenu_Element_Animation::DestroyModel()
{
	// The pointer must be cleared after the delete, because Update takes null as the sign to build
	// a model again.
	delete m_pxAnimation;
	m_pxAnimation = nullptr;
}

void Kelvo_GUIMenu_Element_Animation::Update(f32 fDeltaTime)
{
	Kelvo_GUIMenu_Element_Base::Update(fDeltaTime);
	// The model is made late: skin id 0 leaves the element without one, and a skin set later is
	// picked up at the next update. Animation id 0 likewise starts nothing.
	if (!m_pxAnimation && m_uSkinID != 0)
	{
		m_pxAnimation = new Kelvo_Animation(m_uSkinID);
		if (m_uAnimID != 0)
			PlayAnim(m_uAnimID, m_uAnimFlags);
	}
	m_xRenderOrient.x += m_xRotationSpeed.x * fDeltaTime;
	m_xRenderOrient.y += m_xRotationSpeed.y * fDeltaTime;
	m_xRenderOrient.z += m_xRotationSpeed.z * fDeltaTime;
}

void Kelvo_GUIMenu_Element_Animation::PlayAnim(u32 uAnimation, u32 uFlags)
{
	if (!m_pxAnimation)
		return;
	Controller* const* ppxFound = m_pxAnimation->m_xControllerAnimationContainer.GetDataByHash(m_uHashID, false);
	Controller* pxController = ppxFound ? *ppxFound : nullptr;
	if (pxController && pxController->m_uAnimationHash != uAnimation)
	{
		m_pxAnimation->DestroyController(m_uHashID);
		pxController = nullptr;
	}
	if (!pxController)
	{
		if (Controller* pxNew = m_pxAnimation->CreateControllerAnimation(m_uHashID, uFlags, 0, uAnimation, nullptr, nullptr))
			pxNew->ChangeState(Controller::PLAYING);
		return;
	}
	// Asking again for the same animation with equal flags leaves it running, so repeated calls
	// don't rewind it.
	if (pxController->m_uFlags == uFlags)
		return;
	// The new flags are stored between the two state changes, so the restart into PLAYING already
	// sees them.
	pxController->ChangeState(Controller::FINISHED);
	pxController->m_uFlags = uFlags;
	pxController->ChangeState(Controller::PLAYING);
}

void Kelvo_GUIMenu_Element_Animation::SetAnim(u32 uAnimation, u32 uFlags)
{
	m_uAnimID = uAnimation;
	m_uAnimFlags = uFlags;
	if (m_pxAnimation)
		PlayAnim(uAnimation, uFlags);
}

void Kelvo_GUIMenu_Element_Animation::SetSkin(u32 uSkin)
{
	m_uSkinID = uSkin;
	if (m_pxAnimation && (!m_pxAnimation->GetSkin() || m_pxAnimation->GetSkin()->m_uNameHashID != uSkin))
		m_pxAnimation->SetSkin(uSkin, false);
}

bool Kelvo_GUIMenu_Element_Animation::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
														   u32 uVersion)
{
	DestroyModel();
	if (!Kelvo_GUIMenu_Element_Base::ReadFromChunkStream(rxStream, pxParent, uVersion))
		return false;
	rxStream >> m_uSkinID;
	// A version 0 record with skin 0 holds no animation id or flags. Reading them anyway would
	// swallow the field of view and zoom and shift the later fields by eight bytes.
	if (uVersion >= 1 || m_uSkinID != 0)
		rxStream >> m_uAnimID >> m_uAnimFlags;
	rxStream >> m_fFOVAngle >> m_fZoomLevel;
	rxStream >> m_xCameraOffset.x >> m_xCameraOffset.y >> m_xCameraOffset.z;
	rxStream >> m_xRenderOrient.x >> m_xRenderOrient.y >> m_xRenderOrient.z;
	if (uVersion >= 2)
		rxStream >> m_xRotationSpeed.x >> m_xRotationSpeed.y >> m_xRotationSpeed.z;
	if (uVersion >= 3)
	{
		u8 ucUnused = 0;
		rxStream >> ucUnused;
	}
	return FinishRecord(rxStream, "animation");
}

void Kelvo_GUIMenu_Element_Animation::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Element_Base::Copy(pxSource);
	const auto* pxAnim = dynamic_cast<const Kelvo_GUIMenu_Element_Animation*>(pxSource);
	if (!pxAnim)
		return;
	// The model pointer is not copied: both elements delete their own model, so a shared one would
	// be deleted twice.
	m_uSkinID = pxAnim->m_uSkinID;
	m_uAnimID = pxAnim->m_uAnimID;
	m_uAnimFlags = pxAnim->m_uAnimFlags;
	m_fFOVAngle = pxAnim->m_fFOVAngle;
	m_fZoomLevel = pxAnim->m_fZoomLevel;
	m_xCameraOffset = pxAnim->m_xCameraOffset;
	m_xRenderOrient = pxAnim->m_xRenderOrient;
	m_xRotationSpeed = pxAnim->m_xRotationSpeed;
}

void Kelvo_GUIMenu_Element_Animation::Render(u32, f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY)
{
	if (!m_pxAnimation || GetFlag(FLAG_HIDDEN))
		return;
	Kelvo_Render::Platform_FlushDisplay();
	Kelvo_Render::Platform_AllowFullScreenRendering();
	Kelvo_Render::Platform_ClearZBuffer();

	const f32 fW = f32(Kelvo_Viewport::Width), fH = f32(Kelvo_Viewport::Height);
	// Sizes become fractions of the viewport. At 640 x 480, a rectangle from (160, 120) to (480,
	// 360) gives 0.5 by 0.5, starting at (0.25, 0.25), and a ratio of 1 for the field of view.
	const f32 fWidth = (fMaxX - fMinX) / fW, fHeight = (fMaxY - fMinY) / fH;
	const Kelvo_CameraData xSaved = Kelvo_Camera::GetCurrentCamera();
	const f32 fSavedFOV = Kelvo_Camera::GetHorizontalFieldOfView();

	// Zoom divides the angle: 0.654 at zoom 2 gives 0.327, a narrower view in which the model
	// looks larger.
	Kelvo_Camera::SetHorizontalFieldOfView(m_fFOVAngle / m_fZoomLevel, fWidth / fHeight);
	Kelvo_Camera::SetPosition(m_xCameraOffset);
	Kelvo_Matrix_3x3 xCameraOrient;
	Kelvo_Maths::OrientationFromDirection(xCameraOrient, Kelvo_Vector_3(0.0f, 0.0f, 1.0f));
	Kelvo_Camera::SetOrientation(xCameraOrient);
	Kelvo_Camera::SetViewingArea(fWidth, fHeight, fMinX / fW, fMinY / fH);
	Kelvo_Render::Platform_ApplyCameraSettings();

	// The model's orientation: the base turned to face the camera, then the spin's angles.
	Kelvo_Matrix_3x3 xBase;
	Kelvo_Maths::OrientationFromDirection(xBase, Kelvo_Vector_3(0.0f, 0.0f, -1.0f));
	const f32 cx = std::cos(m_xRenderOrient.x), sx = std::sin(m_xRenderOrient.x);
	const f32 cy = std::cos(m_xRenderOrient.y), sy = std::sin(m_xRenderOrient.y);
	const f32 cz = std::cos(m_xRenderOrient.z), sz = std::sin(m_xRenderOrient.z);
	// Read in rows, this is a turn about y times a turn about x times a turn about z. With all
	// three angles 0 it is the identity, and the model keeps the base orientation.
	const Kelvo_Matrix_3x3 xSpin(cy * cz + sx * sy * sz, -cy * sz + sx * sy * cz, cx * sy, //
								 cx * sz, cx * cz, -sx,									 //
								 -sy * cz + sx * cy * sz, sy * sz + sx * cy * cz, cx * cy);
	const Kelvo_Matrix_3x3 xOrient = xBase * xSpin;

	const bool bNoCulling = Kelvo_Hierarchy_System::s_bNoCulling;
	Kelvo_Hierarchy_System::s_bNoCulling = true;
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	if (!rxStates.ZBufferWriteEnabled)
		rxStates.SetZBufferWriteEnabled(true);
	// The model stands at the origin, so the camera offset alone sets its distance: the default
	// (0, 0, -1) looks along +z from one unit away.
	m_pxAnimation->Update(Kelvo_Vector_3(0.0f, 0.0f, 0.0f), xOrient, Kelvo_Timers::s_fFrameTime, RENDER_FLAGS);
	if (rxStates.ZBufferWriteEnabled)
		rxStates.SetZBufferWriteEnabled(false);
	Kelvo_Hierarchy_System::s_bNoCulling = bNoCulling;

	Kelvo_Camera::SetViewingArea(xSaved.ViewingArea);
	Kelvo_Camera::SetHorizontalFieldOfView(fSavedFOV, 1.0f);
	Kelvo_Camera::SetPosition(xSaved.Position);
	Kelvo_Camera::SetOrientation(xSaved.Orientation);
	Kelvo_Render::Platform_ApplyCameraSettings();
	Kelvo_Render::Platform_FlushDisplay();
	Kelvo_Render::Platform_AllowFullScreenRendering();
}
