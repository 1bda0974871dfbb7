#pragma once
// One animated model: a skin from the animation store, the tree of controllers that blend keyframed
// animations into its pose, the attachments hung on it and the state that drawing and the bone queries
// keep between frames. The root group is held by value; the two registries index the instance's
// groups and animation controllers by controller hash (a group and an animation controller may share
// one). Every evaluation is stamped with the frame number, so that however many paths ask for it, the
// timers, the bones, the box and the sounds each run at most once a frame.
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Group.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_PrimaryWrapper.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimationController.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"

class Kelvo_AnimationAttachment;
class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Kelvo_Hierarchy_Anim;
struct Kelvo_Hierarchy_Sound;
class Kelvo_Lighting_Solution;

class Kelvo_Animation
{
public:
	// The root group: the name hash of "root", active and keeping its store when deactivated.
	static constexpr u32 kuRootControllerHash = 0x3580E2;
	static constexpr u32 kuRootControllerFlags = 0x20001;
	static constexpr u32 kuRootControllerPriority = 0x4000;

	// Render flags the frame reads and adds.
	static constexpr u32 kuRenderFlagNoSounds = 0x80000000u;
	static constexpr u32 kuRenderFlagNoShadow = 0x40000000u;
	static constexpr u32 kuRenderFlagNoFrustumTest = 0x10000000u;
	static constexpr u32 kuRenderFlagBonesInWorldspace = 0x08000000u;
	// m_usAllBitFlags.
	static constexpr u16 kusHeightAboveGroundValid = 0x8000;
	static constexpr u16 kusNeverHasShadow = 0x4000;
	static constexpr u16 kusNeverUseFrustumTest = 0x2000;
	static constexpr u16 kusJustLightOnce = 0x1000;
	static constexpr u16 kusCalculateBSUsingBones = 0x0800;
	static constexpr u32 kuNoFrame = 0xFFFFFFFFu;
	static constexpr u32 kuNoEntity = 999;

	// Called with every instance at the end of its initialisation, when set (the game's hook).
	static void (*s_pfnProjectInitialiseCallback)(Kelvo_Animation* pxAnimation);

	Kelvo_Animation_PrimaryWrapper m_xPrimaryWrapper{this};
	bool TimersUpdatedBeforeRender = false;
	bool m_bPosable = false; // set by the posable kinds: the pose is bent after a full-skeleton blend
	Kelvo_Hierarchy_Skin* Skin = nullptr;
	u32 FrameNumberStamp = kuNoFrame; // the timers' last frame
	u32 m_uSoundFrameStamp = 0;
	Kelvo_TemplateHashTree<Kelvo_AnimationController_Group*> m_xControllerGroupContainer;
	Kelvo_TemplateHashTree<Kelvo_AnimationController_Animation*> m_xControllerAnimationContainer;
	Kelvo_AnimationController_Group m_xRootControllerGroup;
	u32 m_uFrameOfLastBoundingBoxUpdate = kuNoFrame;
	u32 m_uFrameOfLastBoneUpdate = kuNoFrame;
	Kelvo_AnimationAttachment* m_pxFirstAttachment = nullptr;
	u32 ParentEntityGuid = kuNoEntity; // the entity that owns the model
	// The model's colour; its alpha (1.0 opaque) decides whether the model draws translucent.
	Kelvo_RGBA m_xRGBA = Kelvo_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
	s32 m_iAnimTexID = -1;
	void* m_pPaletteOverride = nullptr; // the game's per-model word, written by its hook
	Kelvo_TextureAnimationController m_xTextureAnimController;
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f); // the pose of the last render
	Kelvo_Quat m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	f32 m_fHeightAboveGround = 0.0f;
	s16 m_sGroundMaterialID = -1;
	u16 m_usAllBitFlags = 0;
	Kelvo_Animation* m_pxParent = nullptr; // the model this one hangs on
	u16 m_ausIntersectingModules[8] = {0xFFFF};
	Kelvo_Vector_3 m_xCachedPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uNextFrameForFullTest = 0;
	Kelvo_Lighting_Solution* m_pxLightingSolution = nullptr; // owned
	Kelvo_Vector_3 m_xBSCentre = Kelvo_Vector_3(0.0f, 0.0f, 0.0f); // world-space bounding sphere
	f32 m_fBSRadius = 0.0f;

	explicit Kelvo_Animation(u32 uHashSkin);
	explicit Kelvo_Animation(const char* szSkinName);
	// A copy of the source: its skin, state, controller tree, pose and (cloned) attachments.
	explicit Kelvo_Animation(const Kelvo_Animation* pxAnim);
	// Off its parent; the lighting freed; each attachment told that its parent goes and unlinked; then
	// the root group and with it every controller, then the registries.
	virtual ~Kelvo_Animation();
	Kelvo_Animation(const Kelvo_Animation&) = delete;
	Kelvo_Animation& operator=(const Kelvo_Animation&) = delete;

	// The per-model state back to its start, then the game's hook. Each call takes the next of eight
	// offsets for the frame of the first full module test, so that models spread their tests.
	void Initialise();
	// Drops every attachment (deleting them); takes the source's skin when bCopySkin and the skins
	// differ; copies the frame stamps of timers and bones, colour, texture animation, pose, flag word
	// and palette word; rebuilds the source's controller tree and copies its pose; with
	// bCopyAttachments, clones the source's attachments, each then deleted when unlinked and deleting
	// what it carries with this model.
	virtual void Copy(const Kelvo_Animation* pxSrcAnim, bool bCopySkin, bool bUnused, bool bCopyAttachments);

	// The store's skin of the hash (none for a skin not loaded). Hash 0 only clears the skin; any other
	// hash makes bones and box evaluate again this frame, and, from one skin to another, moves every
	// attachment on a marker to the new skin's marker of the same name (one the new skin lacks keeps
	// its index).
	void SetSkin(u32 uHashSkin, bool bUnused = false);
	void SetSkin(const char* szSkinName);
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

	// Unlinks every attachment, of whatever kind, from the front; bDeleteOnUnlink deletes them.
	void UnlinkAllAnimations(bool bDeleteOnUnlink);

	// One frame of the model: timers and render in the order TimersUpdatedBeforeRender asks, then,
	// once a frame, the sounds the last frame crossed (stamped but not played under render flag
	// 0x80000000).
	void Update(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, f32 fTime, u32 uRenderFlags);
	// Once a frame unless told to ignore the stamp: the controllers advance by fTime (-1.0: the frame's
	// game time slice; 0.0 only stamps), then every attachment updates, and one that needs deleting is
	// unlinked and deleted.
	void UpdateTimers(f32 fTime, bool bIgnoreTimerFrameStamp);
	// Stores the pose, hands the model to the hierarchy system and draws the attachments after it.
	void Render(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, u32 uRenderFlags);
	void RenderShadow(const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&, u32) {}
	// Blends the controller tree into the pose once a frame; a posable model is bent straight after a
	// fresh blend that reached the skin's last bone.
	void UpdateBoneData(u32 uFirstBone, u32 uLastBone);
	// The world bounding sphere into m_xBSCentre and m_fBSRadius: from the blended box, or from the
	// bones' section boxes (grown by the attachments) when m_bCalculateBSUsingBones is set.
	void UpdateBoundingBox(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation);
	// For callers that write the pose themselves: bones and box count as evaluated in that frame.
	void ForceLastBonesUpdateFrameStamp(u32 uFrame) { m_uFrameOfLastBoneUpdate = m_uFrameOfLastBoundingBoxUpdate = uFrame; }
	// The OR of the flags the active animation controllers crossed in the last frame (0 with the root
	// inactive).
	u32 GetFlagsForAllAnimsLastFrame() const;
	// Plays the sounds the active animation controllers crossed in the last frame (with a skin and the
	// root active), then those of the models hung on this one. Not stamped: Update keeps it to once a
	// frame.
	void PlaySoundsForLastFrame() const;
	// Plays an animation sound at the place: its definition from this skin, else those of the models
	// hung on it, depth first, else the animation's own; its event unless that plays endlessly, and its
	// one-shot, the current camera kept.
	void PlaySound(s32 iSoundID, const Kelvo_Hierarchy_Anim& xAnimation, const Kelvo_Vector_3& xPosition) const;
	const Kelvo_Hierarchy_Sound* GetSoundPropertiesFromAnimSoundID(s32 iAnimSoundID) const;
	// The model tree as debug text from (uCol, uRow): the skin's name, then each attachment one column
	// in; uRow advances a line each.
	void PrintDebugInfo(u32& uCol, u32& uRow) const;

	// The bone's frame from the pose, in model space or (bWorldSpace) in the world; false without a
	// skin, for a bone outside it, or before the pose was made.
	bool GetBoneLocation(int iBoneIndex, Kelvo_Vector_3* pxOutputPosition, Kelvo_Matrix_3x3* pxOutputMatrix,
						 bool bWorldSpace) const;
	// Fills the shared bone workspace with the store's bones placed at the position and orientation.
	void UpdateBoneWorkspace(const Kelvo_Hierarchy_Tween& xTweenStore, const Kelvo_Vector_3& xPosition,
							 const Kelvo_Matrix_3x3& xOrientation) const;

	// The attachment at the front of the list, linked to this model.
	void AddAttachment(Kelvo_AnimationAttachment* pxAttachment);
	// Takes the child off, searching the models hung on this one too; false when it hangs nowhere here.
	bool UnlinkAnimation(Kelvo_Animation* pxChild);

	// Bone and marker queries and the attachments' links (Kelvo_Animation_Queries.cpp). Every query
	// reads the pose of the last render and fails, writing nothing, without a skin, for an index
	// outside it, or before the pose was made; null outputs are not written.
	// The marker of the index, in model space or (bWorldSpace) in the world.
	bool GetMarkerLocation(int iMarkerIndex, Kelvo_Vector_3* pxOutputPosition, Kelvo_Matrix_3x3* pxOutputMatrix,
						   bool bWorldSpace) const;
	bool GetMarkerLocation(const char* szMarkerName, Kelvo_Vector_3* pxOutputPosition, Kelvo_Matrix_3x3* pxOutputMatrix,
						   bool bWorldSpace, int iAttachID = -1) const;
	// The marker of the name hash: with iAttachID -1 this skin's first, then in the models carried,
	// newest attachment first, each searched whole; with an id only the attachments of that id.
	bool GetMarkerLocationFromHash(unsigned int uMarkerHash, Kelvo_Vector_3* pxOutputPosition,
								   Kelvo_Matrix_3x3* pxOutputMatrix, bool bWorldSpace, int iAttachID = -1) const;
	// A model-space place and orientation in the frame of the bone: the bone's frame applied to the
	// results gives them back.
	bool GetBoneRelativePositionAndOrientation(const Kelvo_Vector_3& xObjectSpacePos, const Kelvo_Quat& xObjectSpaceOri,
											   int iBoneIndex, Kelvo_Vector_3& xBoneRelativePos,
											   Kelvo_Quat& xBoneRelativeOri) const;
	// Bone 0's position in the pose.
	bool GetOffsetFromCompassPoint(Kelvo_Vector_3& rxOffset) const;
	// Refreshes the cached place of every attachment from the pose.
	void UpdateAttachmentLocations() const;
	// Carries the child on the marker (here or on a model carried); a failed link deletes the
	// attachment made for it, never the child.
	bool LinkAnimation(Kelvo_Animation* pxChildAnimation, const char* szMarkerName, bool bDeleteWithParent, int iID);
	bool LinkAnimation(Kelvo_Animation* pxChildAnimation, unsigned int uMarkerHash, bool bDeleteWithParent, int iID);
	// Carries the child held to the bone at a model-space place and orientation; fails before the
	// first render.
	bool LinkAnimation_BoneRelativeObjectSpace(Kelvo_Animation* pxChildAnimation, const Kelvo_Vector_3& xPosition,
											   const Kelvo_Quat& xOrientation, int iBoneID, bool bDeleteWithParent, int iID);
	// The first attachment of the id below this model, depth first: its own before those of the
	// models it carries.
	Kelvo_AnimationAttachment* GetAttachmentByID(int iID);
	const Kelvo_AnimationAttachment* GetAttachmentByID(int iID) const;

	// The ParentEntityGuid of the top model of the chain of models carrying this one.
	u32 GetRootParentEntityGUID() const;

	// Line of sight and the environment (Kelvo_Animation_LineOfSight.cpp).
	// The ray against the model placed at the position and orientation: before the first render a
	// sphere above its origin only; then its bounding sphere, and within it each bone's section (its
	// collision mesh, or its box, scaled by the query's bone scale when asked), then whatever hangs on
	// it, hit or miss. True when a hit nearer than the output's distance was written there.
	bool LOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrient, const Kelvo_LOS_InputData* pxInput,
				 Kelvo_LOS_OutputData* pxOutput) const;
	// Whether the model placed there touches a module the current camera sees (true in a level without
	// modules). The modules its box touches are kept (up to 8, interior ones winning over exterior ones)
	// and walked again only after the model moved 0.1 and at most every 8 frames.
	bool IsInModuleVisibleToCurCam(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOrient) const;
	static void IntersectingModuleCallback(const unsigned int uIdx);
	// The y of the static world's ground below the model that carries this one, however far up, found
	// by one ray down (fMaxHeight long, 10000 for 0) and kept until that model moves; its height above
	// the ground into *pfHeightAboveGround when asked. Without ground: the range less 0.1 below.
	f32 GetGroundYPosition(f32* pfHeightAboveGround, f32 fMaxHeight) const;
	s16 GetGroundMaterialID() const;
	// Readies the current render's lighting for the model (that of the model that carries it): with
	// render flag 0x04000000 its own colour alone, else its lighting solution at the skin's box centre
	// moved with bone 0.
	void UpdateLighting(u32 uRenderFlags) const;
	// The colour (0 to 1 each) and alpha, passed on to each attachment, and so to the carried models,
	// when asked.
	void SetAlpha(const f32 fAlpha, bool bSetAttachments);
	void SetRGB(f32 fR, f32 fG, f32 fB, bool bPropogateToAttachments);

private:
	// The ray against each bone's section from the bone workspace placed at the model's placement.
	bool SectionsLOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrient, const Kelvo_LOS_InputData& rxInput,
						 Kelvo_LOS_OutputData& rxOutput) const;
	// The ray against each attachment that may be tested, placed where it hangs relative to the model.
	bool AttachmentsLOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrient, const Kelvo_LOS_InputData* pxInput,
							Kelvo_LOS_OutputData* pxOutput) const;
	// The ground cache of this model, found again unless it holds for the range.
	void FindGround(f32 fMaxHeight);
	f32 m_fGroundMissRange = 0.0f; // the range a cached miss of the ground was found with; 0 a cached hit

private:
	template <class Controller, class Make>
	Controller* Create(Kelvo_TemplateHashTree<Controller*>& rxRegistry, u32 uControllerHash, u32 uInitialFlags,
					   Kelvo_AnimationBlend* pxBlend, Kelvo_AnimationController_Group* pxParentGroup, Make&& fnMake);
	// The group a controller was added to: the one registered under its parent hash, else the root.
	Kelvo_AnimationController_Group& ParentOf(const Kelvo_AnimationController& rxController);
	// A skin with a skeleton to evaluate (a skin made empty has none).
	bool HasBones() const;
	// Construction common to every constructor, up to the skin.
	void SetUpControllers();

protected:
	// The posing pass of the posable kinds, run straight after a fresh full-skeleton blend.
	virtual void UpdatePosableBones() {}
};
