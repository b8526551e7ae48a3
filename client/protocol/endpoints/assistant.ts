// The assistant: one conversation turn, or the approval of the changes it proposed. The answer
// arrives whole; the service keeps no chat session, so the transcript is sent every time.

import { request } from "../request";
import type { AiChatAnswer, AiChatRequest } from "../records";

export const assistantEndpoints = {
  aiChat: (body: AiChatRequest) => request<AiChatAnswer>("POST", "/ai/chat", body),
};
