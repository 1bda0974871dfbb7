/*
 * Keeps the sky's settings and draws the cube through the platform calls, then the sky objects
 * under their own fog. The setters store a value and raise g_bNeedToDoRenderSetup; Render runs the
 * platform set-up if that flag is up and then lowers it, so a direct write to a setting does not
 * ask for a new set-up. Objects handed over belong to the list, and each gets its shape instance
 * at its first draw. RenderObjects borrows the global fog state and puts it back.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"

#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

Kelvo_String Kelvo_Skybox::s_axTextureName[kuNumberOfSlots];
f32 Kelvo_Skybox::s_fOrientationAroundYAxis = 0.0f;
f32 Kelvo_Skybox::s_fRed = 40.0f, Kelvo_Skybox::s_fGreen = 40.0f, Kelvo_Skybox::s_fBlue = 40.0f;
f32 Kelvo_Skybox::s_fObjectRed = 255.0f, Kelvo_Skybox::s_fObjectGreen = 255.0f, Kelvo_Skybox::s_fObjectBlue = 255.0f;
bool Kelvo_Skybox::s_bDrawClouds = true;
bool Kelvo_Skybox::s_bUseSecondClouds = false;
bool Kelvo_Skybox::s_bBackTextureIsFrontUpsideDown = false;
bool Kelvo_Skybox::s_bRightTextureIsLeftUpsideDown = false;
bool Kelvo_Skybox::s_bShouldRenderSkyboxObjects = true;
Kelvo_List<Kelvo_Skybox::SkyboxObject> Kelvo_Skybox::s_xSkyboxObjects;
bool Kelvo_Skybox::g_bNeedToDoRenderSetup = true;

namespace
{
constexpr u32 kuProfileSlotWorldRender = 5;

// Halves a channel, rounds it and clamps it before the cast, as a float outside the byte's range
// has no defined conversion: 255 gives 128, 40 gives 20, 600 gives 255 and a negative value gives
// 0.
u8 HalfChannel(f32 fChannel)
{
	const f32 fHalf = std::round(fChannel * 0.5f);
	return u8(fHalf <= 0.0f ? 0.0f : fHalf >= 255.0f ? 255.0f : fHalf);
}

// The fog values the objects' pass changes, put back after it.
struct SavedFog
{
	SavedFog()
		: m_fFarPlane(Kelvo_Fog::s_fFogFarPlane), m_fValueAtFarPlane(Kelvo_Fog::s_fFogValueAtFarPlane),
		  m_bOn(Kelvo_Fog::s_bFogIsEnabled), m_bGraph(Kelvo_Fog::s_bGraphFogEnabled)
	{
	}
	// Called by hand rather than from a destructor, because the fog is put back only when the
	// platform asked for the change.
	void Restore() const
	{
		Kelvo_Fog::SetFogFarPlane(m_fFarPlane);
		Kelvo_Fog::SetFogValueAtFarPlane(m_fValueAtFarPlane);
		Kelvo_Fog::EnableFog(m_bOn);
		Kelvo_Fog::EnableGraphFog(m_bGraph);
	}
	f32 m_fFarPlane, m_fValueAtFarPlane;
	bool m_bOn, m_bGraph;
};
} // namespace

Kelvo_Skybox::SkyboxObject::~SkyboxObject() { delete m_pxShapeInst; }

void Kelvo_Skybox::Initialise()
{
	// s_bShouldRenderSkyboxObjects is not among the values set here, so it keeps its state through
	// an Initialise.
	SetColours(40.0f, 40.0f, 40.0f);
	SetObjectColours(255.0f, 255.0f, 255.0f);
	s_fOrientationAroundYAxis = 0.0f;
	s_bDrawClouds = true;
	s_bUseSecondClouds = s_bBackTextureIsFrontUpsideDown = s_bRightTextureIsLeftUpsideDown = false;
	EmptyNames();
	ClearSkyboxObjectList();
	g_bNeedToDoRenderSetup = true;
	Platform_Initialise();
}

void Kelvo_Skybox::Reset()
{
	EmptyNames();
	Platform_Reset();
	ClearSkyboxObjectList();
	g_bNeedToDoRenderSetup = true;
}

void Kelvo_Skybox::Shutdown()
{
	Reset();
	Platform_Shutdown();
}

void Kelvo_Skybox::EmptyNames()
{
	for (Kelvo_String& rxName : s_axTextureName)
		rxName = nullptr;
}

void Kelvo_Skybox::ClearSkyboxObjectList()
{
	// The walk reads the nodes and not the objects, so an object can be deleted on the way; the
	// nodes hold dead pointers until RemoveAll.
	for (auto* pxNode = s_xSkyboxObjects.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		delete pxNode->m_pxObject;
	s_xSkyboxObjects.RemoveAll();
}

void Kelvo_Skybox::AddSkyboxObject(SkyboxObject* pxObject)
{
	// If the list cannot take the object it is deleted at once, so the caller must not count on
	// the pointer after this call.
	if (!s_xSkyboxObjects.AddHead(pxObject))
		delete pxObject;
}

void Kelvo_Skybox::SetTexture(const char* szName, u32 uSlot)
{
	g_bNeedToDoRenderSetup = true;
	// The comparison is of addresses, not text: assigning a string from its own buffer could lose
	// the characters before they are copied. The flag is already up by now, even for a slot out of
	// range.
	if (uSlot >= kuNumberOfSlots || (szName && szName == s_axTextureName[uSlot].Buffer))
		return;
	s_axTextureName[uSlot] = szName;
}

void Kelvo_Skybox::SetOrientationAroundYAxis(f32 fRadians)
{
	s_fOrientationAroundYAxis = fRadians;
	g_bNeedToDoRenderSetup = true;
}

void Kelvo_Skybox::SetColours(f32 fRed, f32 fGreen, f32 fBlue)
{
	s_fRed = fRed;
	s_fGreen = fGreen;
	s_fBlue = fBlue;
	g_bNeedToDoRenderSetup = true;
}

void Kelvo_Skybox::SetObjectColours(f32 fRed, f32 fGreen, f32 fBlue)
{
	s_fObjectRed = fRed;
	s_fObjectGreen = fGreen;
	s_fObjectBlue = fBlue;
	// Objects not drawn yet have no instance; RenderObject gives them the colour when it makes
	// one.
	for (auto* pxNode = s_xSkyboxObjects.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		if (pxNode->m_pxObject->m_pxShapeInst)
			SetObjectAmbient(*pxNode->m_pxObject->m_pxShapeInst);
	g_bNeedToDoRenderSetup = true;
}

void Kelvo_Skybox::SetBackTextureIsFrontUpsideDown(bool bOn)
{
	s_bBackTextureIsFrontUpsideDown = bOn;
	g_bNeedToDoRenderSetup = true;
}

void Kelvo_Skybox::SetRightTextureIsLeftUpsideDown(bool bOn)
{
	s_bRightTextureIsLeftUpsideDown = bOn;
	g_bNeedToDoRenderSetup = true;
}

void Kelvo_Skybox::SetObjectAmbient(Kelvo_Shape_Instance& rxInstance)
{
	rxInstance.Platform_SetAmbientRGB(HalfChannel(s_fObjectRed), HalfChannel(s_fObjectGreen), HalfChannel(s_fObjectBlue), 255);
}

void Kelvo_Skybox::Render()
{
	// Tested before the profile starts, so that each start is matched by the stop at the end.
	if (!Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_SKYBOX])
		return;
	Kelvo_Profiling_System::Platform_RegisterLabel(kuProfileSlotWorldRender, "World Render");
	Kelvo_Profiling_System::Platform_StartProfile(kuProfileSlotWorldRender);
	if (g_bNeedToDoRenderSetup)
	{
		Platform_DoRenderSetup();
		g_bNeedToDoRenderSetup = false;
	}
	Platform_Render();
	if (s_bShouldRenderSkyboxObjects)
		RenderObjects();
	Kelvo_Profiling_System::Platform_StopProfile(kuProfileSlotWorldRender);
}

void Kelvo_Skybox::RenderObjects()
{
	const SavedFog xSaved;
	const bool bChangeFog = Platform_ShouldChangeFogForSkyboxObjects();
	// With fog off nothing is changed, and the Restore below only writes back the values that were
	// read.
	if (bChangeFog && Kelvo_Fog::s_bFogIsEnabled)
	{
		// One fog amount for every object, whatever its distance.
		Kelvo_Fog::EnableFog(true);
		Kelvo_Fog::EnableGraphFog(false);
		Kelvo_Fog::SetFogFarPlane(0.0f);
		Kelvo_Fog::SetFogValueAtFarPlane(Kelvo_Fog::s_fSkyboxFogBlendFactor);
	}
	for (auto* pxNode = s_xSkyboxObjects.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		RenderObject(*pxNode->m_pxObject);
	if (bChangeFog)
		xSaved.Restore();
}

void Kelvo_Skybox::RenderObject(SkyboxObject& rxObject)
{
	// The IDs and flags are read only while the instance is being made; later changes to them do
	// not reach it.
	if (!rxObject.m_pxShapeInst)
	{
		rxObject.m_pxShapeInst = new (std::nothrow) Kelvo_Shape_Instance();
		// Without memory the object is skipped in this draw and tried again in the next.
		if (!rxObject.m_pxShapeInst)
			return;
		Kelvo_Shape_Instance& rxInstance = *rxObject.m_pxShapeInst;
		if (rxObject.m_uAnimID == 0)
			rxInstance.SetShape(rxObject.m_uShapeOrSkinID);
		else
			rxInstance.SetSkinAndAnimID(rxObject.m_uShapeOrSkinID, rxObject.m_uAnimID, rxObject.m_iAnimFlags, 0.0f);
		// The two values differ only in bit 0x80, which kuFullBright adds.
		rxInstance.m_uFlags = (rxObject.m_uFlags & SkyboxObject::kuFullBright) ? 0xC3u : 0x43u;
		SetObjectAmbient(rxInstance);
	}
	// Placed again at each draw, so the object keeps its offset as the camera moves: camera (10,
	// 0, 0) and offset (0, 50, 0) give (10, 50, 0).
	rxObject.m_pxShapeInst->SetNewPosAndOri(Kelvo_Camera::GetPosition() + rxObject.m_xPosition, rxObject.m_xOrientation);
	rxObject.m_pxShapeInst->Render(0);
}
