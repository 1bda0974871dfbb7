#pragma once
// A shape of the level: a static, unanimated model with its collision meshes (line of sight and
// physics), an optional collision box, an optional debris-fragment type and its platform render data.
// The shape registry makes it from the level's SHAP chunk and owns it; the shape owns its meshes, box
// and render data. Its drawable mesh is the platform's, kept apart by the same name hash.
//
// The line-of-sight mesh's box and radius are also the shape's render bounds.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_BE_Cursor;
class Kelvo_CollisionMesh;
class Kelvo_Collision_Box;
class Kelvo_Shape_Instance;
class Kelvo_Shape_RenderData;

class Kelvo_Shape
{
public:
	// m_uFlags, from the shape-data chunk. Bit 0: the dynamics collision box serves for physics when
	// there is no dynamics mesh.
	static constexpr u32 kuFlagUseDynamicsBox = 1;
	// Bit 1: objects showing the shape take no part in collisions.
	static constexpr u32 kuFlagNoCollision = 2;
	// Bit 2: instances never draw the shape (line of sight still meets it).
	static constexpr u32 kuFlagHidden = 4;
	// The SHAP payload's flag word: which parts follow, in this order.
	static constexpr u32 kuPartLOSMesh = 1;
	static constexpr u32 kuPartRenderData = 2;
	static constexpr u32 kuPartFragmentHash = 4;
	static constexpr u32 kuPartDynamicsMesh = 8;

	Kelvo_Shape() = default;
	// Destroys the meshes, the box and the render data it owns.
	virtual ~Kelvo_Shape();
	// A shape moves into the registry's node; it is never copied (it owns what it points at).
	Kelvo_Shape(Kelvo_Shape&& rxOther) noexcept;
	Kelvo_Shape& operator=(Kelvo_Shape&& rxOther) noexcept;
	Kelvo_Shape(const Kelvo_Shape&) = delete;
	Kelvo_Shape& operator=(const Kelvo_Shape&) = delete;

	// The parts the flag word at the cursor selects, each directly behind the one before. False, the
	// cursor failed and the shape holding none of them, when a part does not lie within the cursor's
	// bytes or a mesh is refused.
	bool ReadFromChunk(u32 uHash, Kelvo_BE_Cursor& rxCursor);

	// The game's draw of an instance (Part of the game's hooks); it draws through Platform_Render.
	void Project_Render(const Kelvo_Shape_Instance* pxInstance, unsigned int uColour, unsigned int uCamVisFlags) const;
	// The platform's draw of an instance for every camera in the mask; the colour word is not read.
	void Platform_Render(const Kelvo_Shape_Instance* pxInstance, unsigned int uColour, unsigned int uCamVisFlags) const;
	// The material of the shape's mesh (0 when it has none), and whether it draws opaque: not with
	// material flag 0x2 or 0x1000; with no material it does. The sorted render keys shapes by them.
	s32 Platform_GetMaterialIdx() const;
	bool Platform_IsOpaque() const;
	// The platform's render data from a chunk: it steps over what the platform keeps none of.
	static Kelvo_Shape_RenderData* Platform_CreateRenderData(Kelvo_BE_Cursor& rxCursor);

	// Whether the platform's draw lights shapes from the photons nearest them (on by default). A look
	// that draws codes rather than colours into the frame turns it off: a shape then takes the ambient
	// alone, under which its texture's colour reaches the frame unchanged.
	static bool s_bPlatformLit;

	u32 m_uFlags = 0;
	u32 m_uHashID = 0;
	u32 m_uFragmentHashID = 0;
	Kelvo_CollisionMesh* m_pxLOSCollisionData = nullptr;
	Kelvo_CollisionMesh* m_pxDynamicsCollisionMesh = nullptr;
	Kelvo_Collision_Box* m_pxDynamicsCollisionData = nullptr;
	Kelvo_Shape_RenderData* m_pxRenderData = nullptr;
	// Set once the missing render bounds of a placed instance have been reported.
	mutable bool m_bReportedNoBounds = false;

private:
	void Destroy();
};
