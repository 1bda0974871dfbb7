// The message layer per frame: a message with a small payload created, routed to a player and given
// back; the same to all players; a message packed for the wire.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_MessagePacking.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
// The least a concrete player needs in order to receive messages: the rendering, camera and
// command overrides do nothing, and the handler only adds up payload sizes.
class Player : public Kelvo_Entity_Player
{
public:
	explicit Player(u32 uGuid) : Kelvo_Entity_Player(uGuid, false) {}
	void Render() override {}
	void SetCamera() override {}
	void MakeCommandMessageForServer() override {}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		m_uSeen += pxMsg->GetDataSize();
		return true;
	}
	// Wraps after about 89 million deliveries of 48 bytes, which does no harm since the total is
	// never compared with anything.
	u32 m_uSeen = 0;
};

// Both routing benchmarks share this body and differ only in uTo. The network is initialised
// before the two players are made, and their GUIDs are the ones messages can reach.
void SendTo(benchmark::State& rxState, u32 uTo)
{
	Kelvo_Network::Initialise(false, true, nullptr, nullptr, 2, 2, 1, nullptr);
	Player xFirst(1000), xSecond(1001);
	for (auto _ : rxState)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(0x8042, 48, 0, nullptr);
		// Fills the whole payload; the length must match the 48 bytes asked of CreateMessage.
		std::memset(pxMsg->GetData(), 1, 48);
		pxMsg->To = uTo;
		pxMsg->From = 1000;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	// Using both totals keeps the handlers' work from being discarded as unused.
	benchmark::DoNotOptimize(xFirst.m_uSeen + xSecond.m_uSeen);
	Kelvo_Network::Shutdown();
}

void BM_Network_SendToPlayer(benchmark::State& rxState) { SendTo(rxState, Kelvo_Network::TO_PLAYER_ENTITY); }
void BM_Network_SendToAllPlayers(benchmark::State& rxState) { SendTo(rxState, Kelvo_Network::TO_ALL_PLAYERS); }

void BM_MessagePacking_Pack(benchmark::State& rxState)
{
	// The message borrows this stack array through m_pData, so packing is timed without
	// CreateMessage or a running network.
	u8 aucPayload[60] = {};
	Kelvo_Message xMsg{};
	xMsg.m_usMsgID = 90;
	xMsg.m_usEntityClassification = 0x8001;
	xMsg.To = 1;
	xMsg.From = 200000;
	xMsg.SentTime = 1.5f;
	xMsg.m_uDataSize = sizeof(aucPayload);
	xMsg.m_pData = aucPayload;
	u8 aucBuffer[128];
	for (auto _ : rxState)
	{
		benchmark::DoNotOptimize(Kelvo_MessagePacking::PackMessageToBuffer(aucBuffer, sizeof(aucBuffer), xMsg));
		// Makes the compiler assume the packed bytes are read, so the writes into aucBuffer are
		// kept on each pass.
		benchmark::ClobberMemory();
	}
}
} // namespace

BENCHMARK(BM_Network_SendToPlayer);
BENCHMARK(BM_Network_SendToAllPlayers);
BENCHMARK(BM_MessagePacking_Pack);
BENCHMARK_MAIN();
