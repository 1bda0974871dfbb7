#pragma once
// What a game brain's character knows of the world: the framework's knowledge system making the game's
// senses (vision, hearing, touch), which it feeds, before every update, the actor's position and
// forward direction (the third column of its orientation). Blows the actor takes reach touch through
// CreateTouchKnowledge; message 32809 makes vision and hearing know every player and partner character.
//
// Its record: version 1, then the standard system's record of the three game senses (each a game
// version 0, a framework version 0 and the modifier). A record of version 0 is followed by a game
// record per sense, in the order hearing, touch, vision.
#include "Project/Quor/Knowledge/Quor_Knowledge_List.h"
#include "Project/Quor/Knowledge/Quor_Knowledge_System_Standard.h"

class Quor_Project_Brain;
class Quor_Project_Sense_Hearing;
class Quor_Project_Sense_Touch;
class Quor_Project_Sense_Vision;
class Vand_ServerEntity_Actor;

class Quor_Project_Knowledge_System : public Quor_Knowledge_System_Standard
{
public:
	static constexpr s32 kiGameRecordVersion = 1;
	static constexpr int kiMaxKnownPlayers = 8;

	explicit Quor_Project_Knowledge_System(Quor_Project_Brain* pxBrain) : m_pxBrain(pxBrain) {}
	~Quor_Project_Knowledge_System() override;

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The standard start, then the game's own view of the three senses.
	void Initialise() override;
	void Update(float fTimeslice) override;
	Quor_Sense_Vision* CreateVisionSense() override;
	void DestroyVisionSense(Quor_Sense_Vision*& rpxSense) override;
	Quor_Sense_Hearing* CreateHearingSense() override;
	void DestroyHearingSense(Quor_Sense_Hearing*& rpxSense) override;
	Quor_Sense_Touch* CreateTouchSense() override;
	void DestroyTouchSense(Quor_Sense_Touch*& rpxSense) override;

	// A blow the actor took, for the touch sense.
	void CreateTouchKnowledge(u32 uSourceGuid, u32 uSourceClassification, f32 fAmount, const Kelvo_Vector_3& xPosition,
							  const Kelvo_Vector_3& xDirection, u32 uType);
	// Forgets the source in vision, hearing and touch, each by its own rule.
	void DestroyKnowledgeByGuid(u32 uGuid);
	// The brain's actor, or null.
	Vand_ServerEntity_Actor* GetActor() const;
	// The position of the brain's actor, or null.
	const Kelvo_Vector_3* GetActorPosition() const;
	// The accepted record of the list nearest the character (as Quor_FindClosestKnowledge); null
	// without a character.
	template <class List, class Accept> Quor_Knowledge* FindClosestToActor(List& rxList, Accept&& fnAccept) const
	{
		const Kelvo_Vector_3* pxFrom = GetActorPosition();
		return pxFrom ? Quor_FindClosestKnowledge(rxList, *pxFrom, fnAccept) : nullptr;
	}
	static bool AnyKnowledge(const Quor_Knowledge&) { return true; }

	// The characters message 32809 makes known, in order: the players of meta GUIDs 2010 to 2013, then
	// the partner characters of the same meta GUIDs; those that exist. Returns how many.
	static int GetPlayersAndPartners(Vand_ServerEntity_Actor* apxActors[kiMaxKnownPlayers]);

	Quor_Project_Brain* m_pxBrain;
	Quor_Project_Sense_Hearing* m_pxProjectHearing = nullptr;
	Quor_Project_Sense_Touch* m_pxProjectTouch = nullptr;
	Quor_Project_Sense_Vision* m_pxProjectVision = nullptr;
};
