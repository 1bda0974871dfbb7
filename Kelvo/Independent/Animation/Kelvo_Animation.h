#pragma once
// One animated model: a skin from the animation store and the tree of controllers that blend
// keyframed animations into its pose. The root group is held by value; the two registries index the
// instance's groups and animation controllers by controller hash (a group and an animation
// controller may share one). This holds the controller interface and, in their least forms, what the
// physical objects use: the primary wrapper, the owning entity, the pose of the last render, the
// texture animation, and the models hung on it (attachments and bone-relative links, carried to its
// pose by CarryAttachments). Per-frame work, rendering and copying come with the instance's other
// parts.
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Group.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_PrimaryWrapper.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimationController.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"

class Kelvo_AnimationAttachment;
class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Kelvo_Matrix_3x3;

class Kelvo_Animation
{
public:
	// The root group: the name hash of "root", active and keeping its store when deactivated.
	static constexpr u32 kuRootControllerHash = 0x3580E2;
	static constexpr u32 kuRootControllerFlags = 0x20001;
	static constexpr u32 kuRootControllerPriority = 0x4000;

	Kelvo_Animation_PrimaryWrapper m_xPrimaryWrapper{this};
	Kelvo_Hierarchy_Skin* Skin = nullptr;
	Kelvo_TemplateHashTree<Kelvo_AnimationController_Group*> m_xControllerGroupContainer;
	Kelvo_TemplateHashTree<Kelvo_AnimationController_Animation*> m_xControllerAnimationContainer;
	Kelvo_AnimationController_Group m_xRootControllerGroup;
	Kelvo_AnimationAttachment* m_pxFirstAttachment = nullptr;
	u32 ParentEntityGuid = 999; // the entity that owns the model
	Kelvo_TextureAnimationController m_xTextureAnimController;
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f); // the pose of the last render
	Kelvo_Quat m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	Kelvo_Animation* m_pxParent = nullptr; // the model this one hangs on
	// The model's colour; its alpha (1.0 opaque) decides whether the model draws translucent.
	Kelvo_RGBA m_xRGBA = Kelvo_RGBA(1.0f, 1.0f, 1.0f, 1.0f);

	explicit Kelvo_Animation(u32 uHashSkin);
	explicit Kelvo_Animation(const char* szSkinName);
	// Off its parent, its attachments let go (their models deleted where they own them), then the root
	// group and with it every controller, then the registries.
	virtual ~Kelvo_Animation();
	Kelvo_Animation(const Kelvo_Animation&) = delete;
	Kelvo_Animation& operator=(const Kelvo_Animation&) = delete;

	// The store's skin of the hash (none for 0 or a skin not loaded).
	void SetSkin(u32 uHashSkin, bool bUnused = false);
	Kelvo_Hierarchy_Skin* GetSkin() const { return Skin; }
	Kelvo_Hierarchy_Tween* GetTweenStore() { return &m_xRootControllerGroup.m_xTweenStore; }

	// A new controller added to the parent group (the root group for null) behind the blend, which
	// the group takes. With flag 0x4 the hash is the first free one counting up from the one asked
	// for, 0 passed over to 1; without it a taken hash fails. Creation also fails while the registry
	// is being walked. A failed creation deletes the blend and answers null.
	Kelvo_AnimationController_Group* CreateControllerGroup(u32 uControllerHash, u32 uInitialFlags, u32 uPriority,
														   Kelvo_AnimationBlend* pxBlend,
														   Kelvo_AnimationController_Group* pxParentGroup);
	Kelvo_AnimationController_Animation* CreateControllerAnimation(u32 uControllerHash, u32 uInitialFlags, u32 uPriority,
																   u32 uAnimationHash, Kelvo_AnimationBlend* pxBlend,
																   Kelvo_AnimationController_Group* pxParentGroup);
	// Groups are looked up first: a hash a group and an animation controller share destroys the group.
	bool DestroyController(u32 uControllerHash);
	void DestroyAllControllers() { m_xRootControllerGroup.DestroyAllChildControllers(); }

	// The attachment at the front of the list, its model hanging on this one.
	void AddAttachment(Kelvo_AnimationAttachment* pxAttachment);
	// Hangs the child relative to a bone, with an offset and a rotation in this model's space; refused
	// (false) as an attachment's link is.
	bool LinkAnimation_BoneRelativeObjectSpace(Kelvo_Animation* pxChild, const Kelvo_Vector_3& xOffset,
											   const Kelvo_Quat& xRotation, s32 iBone, bool bUnused, int iUnused);
	// Takes the child off (its attachment freed); false when it does not hang on this model.
	bool UnlinkAnimation(Kelvo_Animation* pxChild);
	// Places every model hanging on this one at this one's pose moved by its offset, and theirs in turn.
	void CarryAttachments();

	// The model's colour (0 to 1 each) and alpha. Least forms: stored on this model; passing them on to
	// the carried models comes with the attachments.
	void SetRGB(f32 fR, f32 fG, f32 fB, bool bApplyToAttachments);
	void SetAlpha(f32 fA, bool bApplyToAttachments);
	// The frame's work, in its least form: the controllers' timers advanced by the step (-1: the game's
	// frame time), the pose taken and the carried models placed, and the model handed to the hierarchy
	// system for every active camera with the render flags. The per-camera tests come with the
	// animation's own render.
	void Update(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, f32 fTimeStep, u32 uRenderFlags);
	// Line of sight against the posed model. Least form: no hit.
	bool LOSTest(const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&, const Kelvo_LOS_InputData*, Kelvo_LOS_OutputData*) const
	{
		return false;
	}

	// The frame of the last refresh of the bounding box from the root group (root movement).
	u32 m_uFrameOfLastBoundingBoxUpdate = ~0u;

private:
	template <class Controller, class Make>
	Controller* Create(Kelvo_TemplateHashTree<Controller*>& rxRegistry, u32 uControllerHash, u32 uInitialFlags,
					   Kelvo_AnimationBlend* pxBlend, Kelvo_AnimationController_Group* pxParentGroup, Make&& fnMake);
	// The group a controller was added to: the one registered under its parent hash, else the root.
	Kelvo_AnimationController_Group& ParentOf(const Kelvo_AnimationController& rxController);
};
