#pragma once
// An animated, skinned model that walks through a cutscene: it follows its tracks, names its skin and
// first animation by index into the cutscene's name lists, carries attachments on its markers and can
// give its physics body a collision box. The animation itself lives in the client class; this class
// holds what works without it.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"

class Kelvo_Animation;
class Kelvo_Collision_Object;
class Kelvo_Cutscene_Attachment;

enum : u32
{
	KELVO_HIERARCHY_FLAG_NO_SHADOW = 0x1,
	KELVO_HIERARCHY_FLAG_HIDDEN = 0x2,
};

class Kelvo_Cutscene_Actor_Hierarchy : public Kelvo_Cutscene_Actor
{
public:
	u32 GetChunkSize() override;
	bool LoadFromChunk(const Kelvo_Chunk_Actor* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn) override;
	// m_iAnimationFlags: the first animation's own movement is not applied to the actor.
	static constexpr int kiAnimationFlagIgnoreMovement = 0x40000000;
	static constexpr int kiAnimationPlayFlags = 0x3FFFFFFF;

	explicit Kelvo_Cutscene_Actor_Hierarchy(Kelvo_Cutscene* pxCutscene);
	// Deletes the attachments and the collision box; the animation is left to Finish.
	~Kelvo_Cutscene_Actor_Hierarchy() override;

	void PreDestructionCleanup() override;
	// Placed at the start of its first track.
	void Initialise() override;
	void Finish() override;
	void Update(float fFrameTime) override;
	void LoadFiles() override;
	bool IsHierarchyActor() const override { return true; }
	// Loads the animation by its file name, or from the character's or the cutscene's folder.
	bool LoadAnimFile(const Kelvo_String& rxAnimName, Kelvo_String& rxAnimFileName) override;
	bool SetCollisionObject() override;
	virtual Kelvo_Animation* GetAnimation() { return nullptr; }
	virtual const Kelvo_Animation* GetAnimation() const { return nullptr; }
	virtual void UpdateAnimTimers() {}

	// Switches the first attachment of the id; nothing when none has it.
	void ActivateAttachment(u32 uID, bool bActive);
	const Kelvo_String& SkinName() const;
	const Kelvo_String& AnimationName(int iIndex) const;

	Kelvo_Collision_Object* m_pxCollisionObject = nullptr;
	int SkinID = -1;
	int AnimID = -1;
	int m_iAnimationFlags = 0;
	float m_fAnimationDelay = 0.0f;
	u32 m_uHierarchyFlags = KELVO_HIERARCHY_FLAG_NO_SHADOW;
	u32 m_uTextureHash = 0;
	int m_iNumberOfAttachments = 0;
	Kelvo_Cutscene_Attachment** m_ppxAttachments = nullptr;
	bool m_bIgnoreAnimMovement = false;

protected:
	void WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
