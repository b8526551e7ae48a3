// What a spoken utterance means while a proposal waits: approve, cancel, or a message to send.

const YES =
  /\b(yes|yeah|yep|yup|confirm|confirmed|accept|approve|approved|go ahead|do it|sounds good|ok|okay|sure)\b/i;
const NO = /\b(no|nope|nah|cancel|stop|don't|dont|do not|never mind|nevermind|decline|abort)\b/i;

export type Utterance = "confirm" | "cancel" | "send";

export function readUtterance(text: string, proposalPending: boolean): Utterance {
  if (!proposalPending) return "send";
  if (YES.test(text)) return "confirm";
  if (NO.test(text)) return "cancel";
  return "send";
}
