#pragma once
// A level entity taken over by the cutscene (a light, a particle-effect entity or a sound controller):
// switched on and off with the attachment and carried at the marker, moved once a drawn frame. The
// entity is found by GUID at each use; its classification is read at the cutscene's start. A light is
// left to the cutscene (its own messages no longer switch or move it) from the start to the finish.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"

class Kelvo_Cutscene_Attachment_Entity : public Kelvo_Cutscene_Attachment
{
public:
	static constexpr u32 kuNoGuid = 999;

	using Kelvo_Cutscene_Attachment::Kelvo_Cutscene_Attachment;

	// Switches the client entity of the GUID and classification (17, 33 or 14); nothing for any other.
	static void ActivateEntity(u32 uGuid, u16 usClassification, bool bActive, bool bIgnoreModuleLinking);

	int GetType() const override { return TYPE_ENTITY; }
	void Initialise() override;
	void Finish() override;
	void Render() override { UpdatePosition(); }
	void HandleActiveStatusChange() override;
	// Moves the entity to the marker; the first placement after an activation jumps, a move under
	// 0.001 is not passed on.
	void UpdatePosition();

	Kelvo_Vector_3 m_xLastPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uEntityGUID = kuNoGuid;
	u16 m_usEntityClassification = 0;
	bool m_bHasUpdated = false;

private:
	void SetLightCutsceneControlled(bool bControlled) const;

protected:
	u32 KindPartSize() override;
	void LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
