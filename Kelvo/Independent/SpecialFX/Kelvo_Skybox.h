#pragma once
// The sky box: a textured cube centred on the camera, turned about the vertical axis, drawn behind
// everything without writing depth, and a list of sky-box objects (shapes or animated skins placed
// relative to the camera) drawn in their own flat colour under one fixed fog amount. The level's
// SKYB chunk fills it through the setters; a reset empties the names and the objects, and keeps the
// orientation, colours and flags. The platform set-up (textures, turned corners) runs lazily at the
// first draw after any change.
//
// Face slots: 0 top, 1 side -z, 2 side +x, 3 side +z, 4 side -x, 5 underside; 6 and 7 name cloud
// layers, which are kept but not drawn. The sky colours are stored only. Main thread only.
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

class Kelvo_Shape_Instance;

class Kelvo_Skybox
{
public:
	static constexpr u32 kuNumberOfSlots = 8;
	static constexpr u32 kuNumberOfFaces = 6;
	static constexpr u32 kuFirstCloudSlot = 6;

	struct SkyboxObject
	{
		static constexpr u32 kuFullBright = 1u << 31;

		SkyboxObject() = default;
		~SkyboxObject();
		SkyboxObject(const SkyboxObject&) = delete;
		SkyboxObject& operator=(const SkyboxObject&) = delete;

		Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f); // from the camera
		Kelvo_Matrix_3x3 m_xOrientation = Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1);
		s32 m_iAnimFlags = 0;
		u32 m_uShapeOrSkinID = 0;
		u32 m_uAnimID = 0; // 0: a plain shape
		Kelvo_Shape_Instance* m_pxShapeInst = nullptr; // made on first draw, owned
		u32 m_uFlags = 0;
	};

	static void Initialise();
	static void Reset();
	static void Shutdown();
	static void ClearSkyboxObjectList();
	// Copies the name into the slot (null empties it); the slot's own buffer given back only asks for
	// the set-up again.
	static void SetTexture(const char* szName, u32 uSlot);
	static void SetOrientationAroundYAxis(f32 fRadians);
	static void SetColours(f32 fRed, f32 fGreen, f32 fBlue);
	// 0 to 255 a channel; objects already drawn take the new ambient colour at once.
	static void SetObjectColours(f32 fRed, f32 fGreen, f32 fBlue);
	static void SetBackTextureIsFrontUpsideDown(bool bOn);
	static void SetRightTextureIsLeftUpsideDown(bool bOn);
	// Takes the object (the list owns it) at the head of the list.
	static void AddSkyboxObject(SkyboxObject* pxObject);
	// With "Render.Enable.Skybox" on: the cube, then the objects.
	static void Render();

	static Kelvo_String s_axTextureName[kuNumberOfSlots];
	static f32 s_fOrientationAroundYAxis;
	static f32 s_fRed, s_fGreen, s_fBlue;
	static f32 s_fObjectRed, s_fObjectGreen, s_fObjectBlue;
	static bool s_bDrawClouds;
	static bool s_bUseSecondClouds;
	static bool s_bBackTextureIsFrontUpsideDown;
	static bool s_bRightTextureIsLeftUpsideDown;
	static bool s_bShouldRenderSkyboxObjects;
	static Kelvo_List<SkyboxObject> s_xSkyboxObjects;
	static bool g_bNeedToDoRenderSetup;

	static void Platform_Initialise();
	static void Platform_Reset();
	static void Platform_Shutdown();
	static void Platform_DoRenderSetup();
	static void Platform_Render();
	static bool Platform_ShouldChangeFogForSkyboxObjects();

private:
	static void EmptyNames();
	static void SetObjectAmbient(Kelvo_Shape_Instance& rxInstance);
	static void RenderObjects();
	static void RenderObject(SkyboxObject& rxObject);
};
