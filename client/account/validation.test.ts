import { messageOf, validateSubmission } from "./validation";

describe("sign-in form validation", () => {
  test.each([
    ["login", "a@b.co", "   ", "Password cannot be blank or only spaces."],
    ["register", "a@b.co", "   ", "Password cannot be blank or only spaces."],
    ["register", "a@b.co", "", "Password cannot be blank or only spaces."],
    ["register", "person@localhost", "long enough", "Please enter a valid email address."],
    ["register", "no-at-sign.example", "long enough", "Please enter a valid email address."],
    ["register", "two@@signs.com", "long enough", "Please enter a valid email address."],
    ["register", "spa ce@example.com", "long enough", "Please enter a valid email address."],
    ["register", "a@b.", "long enough", "Please enter a valid email address."],
    ["register", "  padded@example.com  ", "long enough", null],
    ["register", "first.last@mail.example.co.uk", "long enough", null],
    ["register", "a@b.co", "short", "Password must be at least 8 characters."],
    ["register", "a@b.co", "12345678", null],
    ["login", "person@localhost", "any", null],
    ["login", "a@b.co", "short", null],
    ["forgot", "", "", null],
  ])("%s with %j / %j: %s", (mode, email, password, expected) => {
    expect(validateSubmission(mode as "login" | "register" | "forgot", email, password)).toBe(
      expected,
    );
  });

  test("the blank check comes before the e-mail check", () => {
    expect(validateSubmission("register", "bad", " ")).toBe(
      "Password cannot be blank or only spaces.",
    );
  });

  test.each([
    [new Error("Incorrect email or password."), "Incorrect email or password."],
    [new Error(""), "Something went wrong"],
    ["timed out waiting for sign-in", "timed out waiting for sign-in"],
    [undefined, "Something went wrong"],
  ])("messageOf(%s) is %s", (error, expected) => {
    expect(messageOf(error)).toBe(expected);
  });
});
