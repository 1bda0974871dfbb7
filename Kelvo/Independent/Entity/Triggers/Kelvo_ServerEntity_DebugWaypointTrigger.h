#pragma once
// The debug waypoint trigger (classification 70): a development aid that marks a place in the world
// with a shape (drawn by a client entity it makes and owns), shows a title and up to eight lines next
// to it on the screen, and can trigger itself when the first player (the physical object of GUID 1000)
// comes within its radius. With a negative display time it shows its lines while that player is
// inside; with a positive one it fires its trigger once on entry and shows them for that time. The
// texts are queued (Kelvo_DebugWaypointTrigger_Messages) only where the waypoint is in view and not
// hidden from the camera by the world. "DebugWaypointTriggerEnable" stops them being queued.
//
// Its record is a stream record, read from the level's chunk buffer as from a save: the trigger's
// stream part, then the version (11 written). From version 10: the display time, the colour, the
// always-show-title and radius-triggering words, the position, the orientation (row by row), the
// title and the eight lines, the shape's name hash, the radius, and from 11 the line-of-sight word.
// Versions 0 to 9 hold an older order, each field from the version that added it.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_ClientEntity_DebugWaypointTrigger;
class Kelvo_Entity_ChunkData;

class Kelvo_ServerEntity_DebugWaypointTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 70;
	static constexpr s32 kiVersion = 11;
	static constexpr u16 MSG_STOP = 14;
	static constexpr u32 kuNumLines = 8;
	static constexpr u32 kuFirstPlayer = 1000;
	// The line-of-sight test's reach and the entity it passes over.
	static constexpr f32 kfSightRange = 100.0f;
	static constexpr u32 kuSightIgnores = 3;
	static constexpr f32 kfTitleLine = -2.0f;

	explicit Kelvo_ServerEntity_DebugWaypointTrigger(u32 uGuid);
	// Destroys the client entity it still has.
	~Kelvo_ServerEntity_DebugWaypointTrigger() override;
	// Made from the GUID with the defaults, the queue emptied, then the record read and the client
	// entity made at the record's place.
	static Kelvo_ServerEntity_DebugWaypointTrigger* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 14 stops the text; others go to the activatable.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	bool IsTriggered() override { return m_bDisplayingString; }
	void OnTrigger() override;
	void OnUnTrigger() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// The defaults of a new waypoint.
	void InitData();
	// The client entity is gone.
	void ClientDestroyed(Kelvo_ClientEntity_DebugWaypointTrigger* pxClient);
	Kelvo_ClientEntity_DebugWaypointTrigger* GetClient() const { return m_pxClient; }
	// The shape drawn when the record names none.
	static u32 GetDefaultShapeID() { return 0; }

	// Registers the switch command and the variable until shutdown.
	static void AddConsoleCommands();
	static bool ConsoleCmd_DebugWaypointTriggerEnable(bool bEnable, bool bNoParameter, bool bHelp);

	Kelvo_String m_xTitleString;
	Kelvo_String m_xStringToDisplay[kuNumLines];
	f32 m_fTimeToDisplayString = -1.0f;
	u32 m_uDisplayOffset = 0;
	f32 m_fTimer = 0.0f;
	bool m_bDisplayingString = false;
	bool m_bPlayerInVolume = false;
	f32 m_fR = 255.0f, m_fG = 255.0f, m_fB = 255.0f;
	f32 m_fTriggerRadius = 5.0f;
	s32 m_iUseRadiusTriggering = 1;
	s32 m_iAlwaysShowTitle = 0;
	s32 m_iUseLoS = 1;
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xOrientation;
	u32 m_uShape = 0;

	// Whether new waypoint texts are queued, and whether the queue is drawn.
	static bool s_bEnableMessages;
	static bool s_bRenderMessages;
	static u32 s_uStringDisplayCount;

private:
	void ReadVersion10(Kelvo_Chunk_Stream& rxStream, s32 iVersion);
	void ReadBeforeVersion10(Kelvo_Chunk_Stream& rxStream, s32 iVersion);
	// The radius test; false when there is no first player, ending the update.
	bool TestRadius();
	// Whether the camera sees the waypoint: the line of sight is cut by the world's first hit.
	bool IsVisible() const;
	// Queues the title and, when asked, the eight lines at the screen position.
	void QueueTexts(const Kelvo_Vector_3& xScreen, bool bTitle, bool bLines) const;

	Kelvo_ClientEntity_DebugWaypointTrigger* m_pxClient = nullptr; // owned
};
